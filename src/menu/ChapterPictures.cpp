#include "menu/ChapterPictures.h"

#include <algorithm>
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

RAILSHOT_COMPONENT(PendingChapterPicture) {}

namespace {

// The picture of chapter `c` (its template, else the unknown one with a warning, else an
// empty object), made last in `container`.
Object* MakePicture(World& world, Object* container, const LevelData& data, int c, bool icons) {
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
    return made;
}

// Gives `container` a child for every chapter it has none for: the picture itself for chapter
// `only` (every chapter when -1), a hidden stand-in for the others, made into the picture when
// that chapter is shown (most never are: a menu shows one chapter).
void Fill(World& world, Object* container, const LevelData& data, bool icons, int only) {
    if (!container) return;
    for (int c = static_cast<int>(container->transform().ChildCount()); c < data.GetChapterCount();
         ++c) {
        if (only >= 0 && c != only) {
            Object* stand = world.CreateObject("Chapter" + std::to_string(c), container);
            stand->AddComponent<RectTransform>();
            stand->AddComponent<PendingChapterPicture>();
            stand->SetActive(false);
            continue;
        }
        MakePicture(world, container, data, c, icons);
    }
}

void ShowOnly(World& world, Object* container, int index, bool icons) {
    if (!container) return;
    Transform* shown = container->transform().GetChild(static_cast<size_t>(std::max(index, 0)));
    if (index >= 0 && shown && shown->GetObject()->GetComponent<PendingChapterPicture>()) {
        // The picture takes its stand-in's place among the chapters.
        const auto data = LevelData::Load();
        if (index < data->GetChapterCount()) {
            Object* stand = shown->GetObject();
            MakePicture(world, container, *data, index, icons)->transform().SetSiblingIndex(index);
            stand->transform().SetParent(nullptr, false);
            Destroy(stand);
        }
    }
    const auto& children = container->transform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->GetObject()->SetActive(static_cast<int>(i) == index);
}

}  // namespace

void ChapterPictures::FillUp(const LevelData& data, int only) {
    Fill(*GetWorld(), _bg.Get(), data, false, only);
    Fill(*GetWorld(), _frame.Get(), data, true, only);
}

void ChapterPictures::ShowChapter(int index) {
    ShowOnly(*GetWorld(), _bg.Get(), index, false);
    ShowOnly(*GetWorld(), _frame.Get(), index, true);
}

void CurrentChapterUIControl::Awake() {
    const auto data = LevelData::Load();
    const int chapter = MenuPlace::Current(*data).chapter;
    FillUp(*data, chapter);
    ShowChapter(chapter);
}

void NextChapterUIControl::Awake() {
    const auto data = LevelData::Load();
    // Authored children count as chapters, so the count is the container's once filled.
    const int count =
        _bg ? std::max(static_cast<int>(_bg->transform().ChildCount()), data->GetChapterCount())
            : 0;
    const int next = NextIndex(MenuPlace::Current(*data).chapter, count);
    FillUp(*data, next);
    ShowChapter(next);
}
