#pragma once
#include <memory>
#include <string>

#include "game/ads/AdsTypes.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace ct {

struct AdsRecord;
struct WebResponse;

// Fetches the advert configuration once per run and hands it to the mediator and the two
// promotion components; without a network it sets the run offline and asks for nothing.
class Reader : public Behaviour<Reader> {
 public:
  enum class State { Started, Waiting, Done };

  // The ad-configuration server, scheme and host with a trailing "/" (assets or --ads-url).
  std::string baseUrl;
  std::string url;
  std::unique_ptr<AdIdSlots> Adids;
  // The root of the last parsed document, one per process.
  static std::shared_ptr<pugi::xml_document> xmlObj;

  Reader() = default;
  Reader(const Reader& other) : Behaviour<Reader>(other), baseUrl(other.baseUrl) {}

  void Start() override;
  void seturl();
  void SendRequest();
  void getIDs();

  State state() const { return state_; }

 private:
  Routine awaitResponse();
  void complete(const WebResponse& response);
  void applyRecord(const pugi::xml_node& record);
  void apply(const AdsRecord& record);
  State state_ = State::Started;
};

}  // namespace ct
