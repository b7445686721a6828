#include "editor/EditorContext.h"

namespace tg {

namespace {
IAnalytics g_noAnalytics;
ISceneChanger g_noScenes;
}  // namespace

IAnalytics& EditorContext::AnalyticsOrNull() const { return Analytics ? *Analytics : g_noAnalytics; }
ISceneChanger& EditorContext::ScenesOrNull() const { return Scenes ? *Scenes : g_noScenes; }

}  // namespace tg
