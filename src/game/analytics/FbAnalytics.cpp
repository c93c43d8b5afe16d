/*
 * Sends the game's events to the analytics service, which is looked up afresh for every call; with
 * none installed, events are dropped silently. Start publishes this component through f_base and
 * asks the client to check its dependencies. The answer arrives on a worker thread, is stored in a
 * shared atomic, and triggers the game start event if everything is available.
 */
#include "game/analytics/FbAnalytics.h"

#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {
namespace {

constexpr std::string_view kDayReward = "day_reward";

// A free function, so the dependency callback can send the event without touching the component.
void sendGameStart(AnalyticsService& service) { service.logEvent(FbAnalytics::EVENT_GAME_START); }

}  // namespace

// The state reads UnavailableOther until a check has answered. dependencyStatus is bound to the
// atomic that status_ owns, so status_ has to be initialised first.
FbAnalytics::FbAnalytics()
    : status_(std::make_shared<std::atomic<DependencyStatus>>(DependencyStatus::UnavailableOther)),
      dependencyStatus(*status_) {}

// The copy gets an atomic of its own, holding the present value. Sharing the pointer would let a
// check started by one component change the state of the other.
FbAnalytics::FbAnalytics(const FbAnalytics& other)
    : Behaviour<FbAnalytics>(other),
      status_(std::make_shared<std::atomic<DependencyStatus>>(other.dependencyStatus.load())),
      dependencyStatus(*status_) {}

AnalyticsService* FbAnalytics::service() const { return engine().services().get<AnalyticsService>(); }

void FbAnalytics::Start() {
  // The component started last is the one f_base points to.
  f_base = this;
  auto* client = service();
  if (!client) {
    // No analytics client installed: nothing can be checked, and nothing will be sent.
    dependencyStatus = DependencyStatus::UnavailableMissing;
    Log::error("Could not resolve all Firebase dependencies: " +
               std::string(dependencyStatusName(DependencyStatus::UnavailableMissing)));
    return;
  }
  // Runs on the client's worker thread, within the client's life; it holds only what
  // outlives this component.
  client->checkDependencies([status = status_, client](DependencyStatus result) {
    // The callback owns a share of the atomic, so this write has a valid target even after the
    // component is gone; while the component lives, the result shows through dependencyStatus.
    status->store(result);
    const std::string name(dependencyStatusName(result));
    if (result != DependencyStatus::Available) {
      Log::error("Could not resolve all Firebase dependencies: " + name);
      return;
    }
    Log::info("All Firebase dependencies: " + name);
    // The client is used directly here, so the worker thread does not go through the engine's
    // service lookup.
    sendGameStart(*client);
  });
}

void FbAnalytics::LogGameStart() {
  if (auto* s = service()) sendGameStart(*s);
}

void FbAnalytics::LogSceneStart(std::string_view SceneName) {
  if (auto* s = service()) s->logEvent(EVENT_Scene_START, kParameterLevelName, SceneName);
}

void FbAnalytics::LogLevelWrongAnswer(std::string_view levelName) {
  if (auto* s = service()) s->logEvent(EVENT_LEVEL_WRONG_ANSWER, kParameterLevelName, levelName);
}

void FbAnalytics::LogAdRewardPrompt(std::string_view adUnitId) {
  if (auto* s = service()) s->logEvent(EVENT_AD_REWARD_PROMPT, PARAM_AD_UNIT_ID, adUnitId);
}

void FbAnalytics::notification(int day) {
  // The day is widened explicitly to 64 bits, since braces permit no narrowing, and so goes out as
  // a number and not as text.
  if (auto* s = service()) s->logEvent(dailyNotification, kDayReward, std::int64_t{day});
}

void FbAnalytics::LogNotificationClick(int day) {
  if (auto* s = service()) s->logEvent(EVENT_NOTIFICATION_CLICK, kDayReward, std::int64_t{day});
}

void FbAnalytics::LogRewardedAdImpression(std::string_view placeholder_Name) {
  if (auto* s = service()) s->logEvent(EVENT_REWARD_AD_IMPRESSION, PARAM_placeholder_Name, placeholder_Name);
}

void FbAnalytics::LoginterstAdImpression(std::string_view placeHoldername) {
  if (auto* s = service()) s->logEvent(EVENT_AD_Impression, PARAM_placeholder_Name, placeHoldername);
}

// Common path of level success and failure, which differ only in the event name. The level name
// travels in a parameter array, unlike the other events, which pass one key and value directly.
void FbAnalytics::logLevelResult(std::string_view event, std::string_view levelName) {
  auto* s = service();
  if (!s) return;
  // The parameter is built from string copies, so it does not depend on the caller's view while
  // the event is being logged.
  const AnalyticsParameter parameters[] = {{std::string(kParameterLevelName), std::string(levelName)}};
  s->logEvent(event, parameters);
}

// The score is part of the signature the level controller calls, but it is not sent.
void FbAnalytics::LogLevelSuccess(std::string_view levelName, int) { logLevelResult(EVENT_LEVEL_SUCCESS, levelName); }

void FbAnalytics::LogLevelFail(std::string_view levelName, int) { logLevelResult(EVENT_LEVEL_FAIL, levelName); }

void FbAnalytics::LogGameComplete(int numberOfCorrectAnswers) {
  if (auto* s = service())
    s->logEvent(EVENT_GAME_COMPLETE, PARAM_NUMBER_OF_CORRECT_ANSWERS, std::int64_t{numberOfCorrectAnswers});
}

void FbAnalytics::SetScreenName(std::string_view screenName) {
  // The second argument is left absent, so only the screen's name is given.
  if (auto* s = service()) s->setCurrentScreen(screenName, std::nullopt);
}

// Loads by build index, so the order of the scenes decides where this leads.
void FbAnalytics::next() { engine().scenes().LoadScene(1); }

}  // namespace ct
