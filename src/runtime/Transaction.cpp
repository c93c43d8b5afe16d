/*
 * Begins on construction; the destructor rolls back unless commit was entered, even if that threw.
 */
#include "runtime/Transaction.h"

#include "runtime/Database.h"

namespace ct {

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
  if (open_) db_.rollback();
}

void Transaction::commit() {
  open_ = false;
  db_.commit();
}

}  // namespace ct
