#pragma once
// The menu's chapter pictures. `_bg` and `_frame` hold one child per chapter, in chapter order;
// the current chapter's child of each is shown and the others hidden. A container with fewer
// children than the catalog has chapters is filled up at creation with each missing chapter's
// picture template (the chapter's `chapterBG`, resp. `chapterIcon`, in the level catalog), so a
// new chapter needs only its catalog entry and its picture template. A chapter whose template
// is missing gets the "unknown" picture (with a warning), so the indices stay in step. Only the
// shown chapter's picture is made at once: the others wait, as hidden stand-ins
// (`PendingChapterPicture`), until their chapter is shown.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class LevelData;

class ChapterPictures : public platform::Component {
public:
    static constexpr const char* kUnknownPicture = "ui/chapters/Unknown";

    platform::Ref<platform::Object> _bg;
    platform::Ref<platform::Object> _frame;

    // Hides every child of both containers and shows child `index` of each (making its
    // picture if it waited).
    void ShowChapter(int index);
    // Makes the missing pictures of both containers: of chapter `only`, or of all (-1); the
    // others get stand-ins.
    void FillUp(const LevelData& data, int only = -1);
};

// A chapter's picture not made yet (see ChapterPictures).
class PendingChapterPicture : public platform::Component {};

// The chapter of the level behind the menu (MenuPlace).
class CurrentChapterUIControl : public ChapterPictures {
public:
    void Awake() override;
};

// The chapter after the current one; the first chapter after the last.
class NextChapterUIControl : public ChapterPictures {
public:
    void Awake() override;
    static int NextIndex(int lastChapter, int childCount) {
        return lastChapter + 1 < childCount ? lastChapter + 1 : 0;
    }
};
