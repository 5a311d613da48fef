#include "core/LevelData.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/Log.h"
#include "platform/scene/Saturating.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"

using platform::Log;
using platform::PrefsStore;

void LevelInfo::Reflect(platform::RecordBuilder<LevelInfo>& r) {
    r.Field("levelName", &LevelInfo::levelName)
        .Field("gold", &LevelInfo::gold)
        .Field("diamond", &LevelInfo::diamond)
        .Field("rank", &LevelInfo::rank)
        .Field("tryGun", &LevelInfo::tryGun)
        .Field("weaponType", &LevelInfo::weaponType)
        .Field("levelEndShop", &LevelInfo::levelEndShop)
        .Field("weaponType1", &LevelInfo::weaponType1)
        .Field("disCount1", &LevelInfo::disCount1)
        .Field("weaponType2", &LevelInfo::weaponType2)
        .Field("disCount2", &LevelInfo::disCount2)
        .Field("levelEndRwCount", &LevelInfo::levelEndRwCount)
        .Field("levelEndChest", &LevelInfo::levelEndChest);
}

std::string LevelInfo::ToString() const {
    return "Level Name    : " + levelName + " \n" + "Gold          : " + std::to_string(gold) +
           " \n" + "Diamond       : " + std::to_string(diamond) + " \n" +
           "Rank          : " + std::to_string(rank);
}

void ChapterInfo::Reflect(platform::RecordBuilder<ChapterInfo>& r) {
    r.Field("chapterName", &ChapterInfo::chapterName)
        .Field("chapterBG", &ChapterInfo::chapterBG)
        .Field("chapterIcon", &ChapterInfo::chapterIcon)
        .Field("_levels", &ChapterInfo::_levels);
}

const LevelInfo& ChapterInfo::GetCurrentLevel(int i) const {
    static const LevelInfo kNone;
    if (_levels.empty()) return kNone;
    if (i < 0) i = 0;
    if (i > GetLevelCount() - 1) i = GetLevelCount() - 1;
    return _levels[static_cast<size_t>(i)];
}

void LevelData::Reflect(platform::RecordBuilder<LevelData>& r) {
    r.Field("firstLevel", &LevelData::firstLevel).Field("_chapters", &LevelData::_chapters);
}

namespace {
// The empty catalog that stands in for a missing or broken asset (its error is logged once).
std::shared_ptr<const LevelData>& Fallback() {
    static std::shared_ptr<const LevelData> fallback;
    return fallback;
}
}  // namespace

std::shared_ptr<LevelData> LevelData::Parse(const std::string& text, const std::string& file,
                                            std::string* error) {
    nlohmann::json doc;
    if (!platform::ParseJson(text, file, &doc, error)) return nullptr;
    auto data = std::make_shared<LevelData>();
    platform::ReadContext ctx;
    ctx.file = file;
    if (!platform::FieldCodec<LevelData>::Read(doc, *data, ctx)) {
        if (error) *error = ctx.error;
        return nullptr;
    }
    return data;
}

std::shared_ptr<const LevelData> LevelData::Load() {
    if (auto& fallback = Fallback()) return fallback;
    std::string error;
    if (auto data = platform::DataAssets::Load<LevelData>("LevelData", &error)) return data;
    // Without a catalog the progress still works, but every level reads as empty.
    Log::Error("LevelData: the level catalog could not be read; playing without levels");
    Fallback() = std::make_shared<LevelData>();
    return Fallback();
}

void LevelData::ClearCache() {
    Fallback().reset();
    platform::DataAssets::ClearCache();
}

// Stored progress outside the catalog (damaged preferences, or a catalog with fewer chapters
// than when it was stored) reads as the nearest level there is, and that is stored, so the
// next start finds a scene for it.
int LevelData::LastLevel() const {
    const int stored = PrefsStore::GetInt(kLastLevelKey, 0);
    const int count = GetCurrentChapter().GetLevelCount();
    if (count == 0) return stored;  // no levels to be at
    const int level = std::clamp(stored, 0, count - 1);
    if (level != stored) {
        Log::Warning("LevelData: stored level " + std::to_string(stored) +
                     " is not in the chapter; level " + std::to_string(level) + " is played");
        PrefsStore::SetInt(kLastLevelKey, level);
    }
    return level;
}
void LevelData::SetLastLevel(int value) const {
    PrefsStore::SetInt(kLastLevelKey, value);
}

int LevelData::LastChapter() const {
    const int stored = PrefsStore::GetInt(kLastChapterKey, 0);
    if (_chapters.empty() || (stored >= 0 && stored < GetChapterCount())) return stored;
    // As the setter stores it: a chapter outside the catalog is chapter 0.
    Log::Warning("LevelData: stored chapter " + std::to_string(stored) +
                 " is not in the catalog; chapter 0 is played");
    PrefsStore::SetInt(kLastChapterKey, 0);
    return 0;
}
void LevelData::SetLastChapter(int value) const {
    if (value >= GetChapterCount() || value < 0) value = 0;
    PrefsStore::SetInt(kLastChapterKey, value);
}

int LevelData::PlayedLevel() const {
    return PrefsStore::GetInt(kPlayedLevelKey, 0);
}
void LevelData::SetPlayedLevel(int value) const {
    PrefsStore::SetInt(kPlayedLevelKey, value);
}

const ChapterInfo& LevelData::GetCurrentChapter() const {
    static const ChapterInfo kNone;
    if (_chapters.empty()) return kNone;
    return _chapters[static_cast<size_t>(LastChapter())];
}

const LevelInfo& LevelData::GetCurrentLevelInfo() const {
    return GetCurrentChapter().GetCurrentLevel(LastLevel());
}

const ChapterInfo& LevelData::GetNextChapter() const {
    static const ChapterInfo kNone;
    if (_chapters.empty()) return kNone;
    int next = LastChapter() + 1;
    if (next < 0 || next >= GetChapterCount()) next = 0;
    return _chapters[static_cast<size_t>(next)];
}

int LevelData::GetLastSceneIndex() const {
    return SceneIndexOf(LastChapter(), LastLevel());
}

int LevelData::SceneIndexOf(int chapter, int level) const {
    return platform::SaturatingAdd(
        firstLevel, platform::SaturatingAdd(static_cast<int>(std::clamp<int64_t>(
                                                static_cast<int64_t>(kLevelsPerChapter) * chapter,
                                                INT32_MIN, INT32_MAX)),
                                            level));
}

void LevelData::CompletedLevel() const {
    // The stored values as they are, between the steps (the level may be one past the end).
    auto logProgress = [] {
        Log::Info("Last Level : " + std::to_string(PrefsStore::GetInt(kLastLevelKey, 0)));
        Log::Info("Chapter Level : " + std::to_string(PrefsStore::GetInt(kLastChapterKey, 0)));
    };
    // Read once through the getters, which bring stored progress back into the catalog.
    const int level = LastLevel();
    if (PrefsStore::GetInt(kPlayedCinematicLevelKey, 0) != 0) {
        // The rank is the level's that was just played, read before the advance. Counters
        // that only grow stop at the 32-bit limit.
        const int rank = GetCurrentLevelInfo().rank;
        PrefsStore::SetInt(kTotalRankKey,
                           platform::SaturatingAdd(PrefsStore::GetInt(kTotalRankKey, 0), rank));
        SetLastLevel(platform::SaturatingAdd(level, 1));
        SetPlayedLevel(platform::SaturatingAdd(PlayedLevel(), 1));
    } else {
        // The cinematic level is not a campaign level: only remember it was played.
        PrefsStore::SetInt(kPlayedCinematicLevelKey, 1);
    }
    logProgress();
    if (PrefsStore::GetInt(kLastLevelKey, 0) >= GetCurrentChapter().GetLevelCount()) {
        SetLastLevel(0);
        SetLastChapter(LastChapter() + 1);  // past the last chapter this stores 0
        logProgress();
    }
}
