// The screens by their template numbers: what the turn engine asks the view manager to show and what the
// view manager switches on. One list for both, so a screen's number is written once.
#pragma once

#include <cstdint>

constexpr int32_t kScreenNone = 0;
constexpr int32_t kScreenMapEditor = 951; // the developer's map editor
constexpr int32_t kScreenCitySite = 952;
constexpr int32_t kScreenPlaceholder = 960; // a screen no builder makes
constexpr int32_t kScreenBattleReport = 1351;
constexpr int32_t kScreenStartMenu = 1500;
constexpr int32_t kScreenNewGameSetup = 1501;
constexpr int32_t kScreenLoadSave = 1502;
constexpr int32_t kScreenScenario = 1503;
constexpr int32_t kScreenHighScores = 1504;
constexpr int32_t kScreenLounge = 1508;
constexpr int32_t kScreenFinalScore = 1515;
constexpr int32_t kScreenDiplomacy = 2008;
constexpr int32_t kScreenTrade = 2009;
constexpr int32_t kScreenTrade2 = 2010; // the trade screen once the board of trade's technology exists
constexpr int32_t kScreenCity = 2011;
constexpr int32_t kScreenMainMap = 2013;
constexpr int32_t kScreenTransport = 2014;
constexpr int32_t kScreenCouncil = 2016;
constexpr int32_t kScreenTextPage = 2200;
constexpr int32_t kScreenTechnology = 2300;
constexpr int32_t kScreenBattle = 3800; // the tactical battle screens
constexpr int32_t kScreenBattle2 = 3900;
constexpr int32_t kScreenHistory = 3901;
constexpr int32_t kScreenGameOptions = 4150;
constexpr int32_t kScreenCredits = 4175;
constexpr int32_t kScreenGameStatus = 4300;
constexpr int32_t kScreenMovie = 4600;
constexpr int32_t kScreenNewspaper = 8451;
constexpr int32_t kScreenTradeRound = 8500;
constexpr int32_t kScreenDealBook = 8800;
