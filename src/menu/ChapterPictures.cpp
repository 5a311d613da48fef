#include "menu/ChapterPictures.h"

#include <set>

#include "core/LevelData.h"
#include "menu/MenuPlace.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

RAILSHOT_COMPONENT(ChapterPictures) {
    t.Field("_bg", &ChapterPictures::_bg).Field("_frame", &ChapterPictures::_frame);
}
RAILSHOT_COMPONENT(CurrentChapterUIControl) {
    t.Base<ChapterPictures>();
}
RAILSHOT_COMPONENT(NextChapterUIControl) {
    t.Base<ChapterPictures>();
}

namespace {

void Fill(World& world, Object* container, const LevelData& data, bool icons) {
    if (!container) return;
    for (int c = static_cast<int>(container->transform().ChildCount()); c < data.GetChapterCount();
         ++c) {
        const ChapterInfo& chapter = data._chapters[static_cast<size_t>(c)];
        const std::string& name = icons ? chapter.chapterIcon : chapter.chapterBG;
        Object* made = nullptr;
        std::string error;
        if (!name.empty())
            if (auto picture = TemplateAsset::Load(name, &error))
                made = world.Instantiate(*picture, container);
        if (!made) {
            // Once a run per missing template (every level's menu would say it again).
            static std::set<std::string> told;
            if (told.insert(name).second)
                Log::Warning("chapter " + std::to_string(c) + " (" + chapter.chapterName +
                             ") has no picture template \"" + name + "\"");
            if (auto unknown = TemplateAsset::Load(ChapterPictures::kUnknownPicture, &error))
                made = world.Instantiate(*unknown, container);
        }
        if (!made) {
            made = world.CreateObject("Chapter" + std::to_string(c), container);
            made->AddComponent<RectTransform>();
        }
    }
}

void ShowOnly(Object* container, int index) {
    if (!container) return;
    const auto& children = container->transform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->GetObject()->SetActive(static_cast<int>(i) == index);
}

}  // namespace

void ChapterPictures::FillUp(const LevelData& data) {
    Fill(*GetWorld(), _bg.Get(), data, false);
    Fill(*GetWorld(), _frame.Get(), data, true);
}

void ChapterPictures::ShowChapter(int index) {
    ShowOnly(_bg.Get(), index);
    ShowOnly(_frame.Get(), index);
}

void CurrentChapterUIControl::Awake() {
    const auto data = LevelData::Load();
    FillUp(*data);
    ShowChapter(MenuPlace::Current(*data).chapter);
}

void NextChapterUIControl::Awake() {
    const auto data = LevelData::Load();
    FillUp(*data);
    const int count = _bg ? static_cast<int>(_bg->transform().ChildCount()) : 0;
    ShowChapter(NextIndex(MenuPlace::Current(*data).chapter, count));
}
