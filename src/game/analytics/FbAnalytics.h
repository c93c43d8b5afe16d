#pragma once
#include <atomic>
#include <memory>
#include <string_view>

#include "platform/analytics/DependencyStatus.h"
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class AnalyticsService;

// The game's event log: one operation per event the game defines, each handing exactly one
// event to the analytics service (installed as `AnalyticsService` in the engine's services).
// When it starts it checks the service's dependencies; the check finishes on a worker thread,
// which stores the outcome and, when the service is usable, sends "game_start".
class FbAnalytics : public Behaviour<FbAnalytics> {
  // Declared first: `dependencyStatus` refers into it. Shared with the worker that finishes
  // the dependency check, so a check still running when the log goes stays harmless.
  std::shared_ptr<std::atomic<DependencyStatus>> status_;

 public:
  static inline Weak<FbAnalytics> f_base;

  static constexpr std::string_view EVENT_GAME_START = "game_start";
  static constexpr std::string_view EVENT_Scene_START = "Scene_start";
  static constexpr std::string_view EVENT_LEVEL_WRONG_ANSWER = "level_wrong_answer";
  static constexpr std::string_view EVENT_AD_REWARD_PROMPT = "ad_reward_prompt";
  static constexpr std::string_view PARAM_AD_UNIT_ID = "ad_unit_id";
  static constexpr std::string_view dailyNotification = "daily_notification";
  static constexpr std::string_view EVENT_NOTIFICATION_CLICK = "notification_click";
  static constexpr std::string_view EVENT_REWARD_AD_IMPRESSION = "RewardedAd_impression";
  static constexpr std::string_view EVENT_AD_Impression = "InterstitialAd";
  static constexpr std::string_view PARAM_placeholder_Name = "Placeholder_name";
  static constexpr std::string_view EVENT_LEVEL_SUCCESS = "level_success";
  static constexpr std::string_view EVENT_LEVEL_FAIL = "level_fail";
  static constexpr std::string_view EVENT_GAME_COMPLETE = "game_complete";
  static constexpr std::string_view PARAM_NUMBER_OF_CORRECT_ANSWERS = "number_of_correct_answers";
  static constexpr std::string_view SCREEN_MAIN = "main";
  static constexpr std::string_view SCREEN_GAME = "game";

  FbAnalytics();
  FbAnalytics(const FbAnalytics& other);

  // Written by the worker thread that finishes the dependency check.
  std::atomic<DependencyStatus>& dependencyStatus;

  void Start() override;

  void LogGameStart();
  void LogSceneStart(std::string_view SceneName);
  void LogLevelWrongAnswer(std::string_view levelName);
  void LogAdRewardPrompt(std::string_view adUnitId);
  void notification(int day);
  void LogNotificationClick(int day);
  void LogRewardedAdImpression(std::string_view placeholder_Name);
  void LoginterstAdImpression(std::string_view placeHoldername);
  void LogLevelSuccess(std::string_view levelName, int score);
  void LogLevelFail(std::string_view levelName, int score);
  void LogGameComplete(int numberOfCorrectAnswers);
  void SetScreenName(std::string_view screenName);

  // Button handler: loads the scene after the first in build order.
  void next();

 private:
  AnalyticsService* service() const;
  void logLevelResult(std::string_view event, std::string_view levelName);
};

}  // namespace ct
