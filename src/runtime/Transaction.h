#pragma once

namespace ct {

class Database;

// Everything written while it lives reaches the file together when `commit` runs; if it is
// destroyed first (an exception), nothing of it does, and the memory the writes changed is
// put back. Inside another transaction it joins that one. Database::transact does the same
// for a function and also runs it again when the file had to be replaced.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace ct
