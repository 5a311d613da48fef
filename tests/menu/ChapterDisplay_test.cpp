// The chapter display of the main menu and the typewriter texts.
#include <gtest/gtest.h>

#include "core/LevelData.h"
#include "menu/ChapterNameControl.h"
#include "menu/ChapterPictures.h"
#include "menu/ProgressBoxControl.h"
#include "menu/TypewriterEffect.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"

using namespace platform;

// Checks what the chapter widgets show for a stored level, and how a typewriter label reveals its
// text over time. Where a component does its work on activation, its object is switched off first,
// given its fields, and then switched on, so that it never starts with them unset. Level data is
// cached across tests, so SetUp clears it, and the canvas made there is the parent of the labels
// and picture holders.
class ChapterDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData::ClearCache();
        canvas = test::AddCanvas(tw)->GetObject();
    }
    test::TestWorld tw;
    Object* canvas = nullptr;
    Text* Label(const char* name) {
        return test::AddRect(tw, canvas, name, {100, 100}, {400, 80})
            ->GetObject()
            ->AddComponent<Text>();
    }
};

TEST_F(ChapterDisplayTest, NamesComeFromTheCatalogAtTheStoredPlace) {
    PrefsStore::SetInt(LevelData::kLastLevelKey, 2);
    Text* chapter = Label("Chapter");
    Text* level = Label("Level");
    Object* o = tw.Create("Names");
    o->SetActive(false);
    auto* names = o->AddComponent<ChapterNameControl>();
    names->_chapterName = chapter;
    names->_levelName = level;
    // {0} takes the chapter's name and {1} its number, so a format may put them in either order.
    // The number shown counts from 1, while chapter indices count from 0.
    names->chapterFormat = "CHAPTER {1} · {0}";
    o->SetActive(true);
    EXPECT_EQ(chapter->text, "CHAPTER 1 · Dusty Creek");
    EXPECT_EQ(level->text, "The Bank");
    // Each occurrence of a placeholder is replaced, not just the first.
    EXPECT_EQ(ChapterNameControl::Format("{0}{0} {1}", "a", 7), "aa 7");
}

TEST_F(ChapterDisplayTest, ProgressBoxesMarkThePassedAndTheCurrentLevel) {
    PrefsStore::SetInt(LevelData::kLastLevelKey, 2);
    Object* row = tw.Create("Row");
    std::vector<ProgressBoxControl*> boxes;
    // A box is given nothing but its two markers. With level 2 stored, boxes 0 and 1 are passed,
    // box 2 is current, and boxes 3 and 4 show neither marker.
    for (int i = 0; i < 5; ++i) {
        Object* box = tw.Create("Box" + std::to_string(i), row);
        auto* control = box->AddComponent<ProgressBoxControl>();
        control->_pass = tw.Create("Pass", box);
        control->_current = tw.Create("Current", box);
        boxes.push_back(control);
    }
    tw.Step();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i]->_pass->ActiveSelf(), i < 2) << i;
        EXPECT_EQ(boxes[i]->_current->ActiveSelf(), i == 2) << i;
    }
}

TEST_F(ChapterDisplayTest, PicturesOfTheCurrentAndTheNextChapter) {
    // Each chapter's picture is made from its template; the chapter after the last is the first.
    Object* bg = test::AddRect(tw, canvas, "Bg", {300, 300}, {540, 320})->GetObject();
    Object* frame = test::AddRect(tw, canvas, "Frame", {300, 300}, {90, 90})->GetObject();
    Object* o = tw.Create("Current");
    o->SetActive(false);
    auto* current = o->AddComponent<CurrentChapterUIControl>();
    current->_bg = bg;
    current->_frame = frame;
    o->SetActive(true);
    ASSERT_EQ(static_cast<int>(bg->transform().ChildCount()),
              LevelData::Load()->GetChapterCount());  // one picture per chapter
    EXPECT_EQ(bg->transform().GetChild(0)->GetObject()->Name(), "DustyCreek");
    EXPECT_FALSE(bg->transform().GetChild(1)->GetObject()->ActiveSelf());
    EXPECT_TRUE(bg->transform().GetChild(0)->GetObject()->ActiveSelf());
    EXPECT_EQ(frame->transform().GetChild(0)->GetObject()->Name(), "DustyCreekIcon");
    // The other chapters' pictures wait until shown, in their places.
    EXPECT_EQ(bg->transform().GetChild(1)->GetObject()->Name(), "Chapter1");
    // The placeholder "Chapter1" gives way to the real picture at the same child index, so the
    // child count stays equal to the number of chapters and an index still names a chapter.
    current->ShowChapter(1);
    ASSERT_EQ(static_cast<int>(bg->transform().ChildCount()), LevelData::Load()->GetChapterCount());
    EXPECT_EQ(bg->transform().GetChild(1)->GetObject()->Name(), "RedRockCanyon");
    EXPECT_TRUE(bg->transform().GetChild(1)->GetObject()->ActiveSelf());
    EXPECT_FALSE(bg->transform().GetChild(0)->GetObject()->ActiveSelf());
    // Going back only hides the second picture: once made it keeps its place and is not turned
    // into a placeholder again.
    current->ShowChapter(0);
    EXPECT_EQ(bg->transform().GetChild(1)->GetObject()->Name(), "RedRockCanyon");
    EXPECT_TRUE(bg->transform().GetChild(0)->GetObject()->ActiveSelf());

    struct Case {
        int last, children, next;
    };
    // The next index wraps at the number of children: 6 of 8 gives 7, 7 of 8 gives 0, and a single
    // child is its own next.
    for (Case c : {Case{0, 8, 1}, Case{6, 8, 7}, Case{7, 8, 0}, Case{0, 1, 0}})
        EXPECT_EQ(NextChapterUIControl::NextIndex(c.last, c.children), c.next) << c.last;

    // Authored children stand for the chapters; only the current one shows.
    Object* authored = tw.Create("Authored");
    for (int i = 0; i < 3; ++i) tw.Create("C" + std::to_string(i), authored);
    current->_bg = authored;
    // The frame is optional: ShowChapter has to work with the background alone.
    current->_frame = nullptr;
    current->ShowChapter(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(authored->transform().GetChild(i)->GetObject()->ActiveSelf(), i == 2);
}

TEST_F(ChapterDisplayTest, AChapterWithoutItsPictureGetsTheUnknownOne) {
    std::string error;
    auto data = LevelData::Parse(
        R"({"firstLevel": 2, "_chapters": [{"chapterName": "A", "chapterBG": "ui/chapters/dusty_creek_bg"},
            {"chapterName": "B", "chapterBG": "ui/chapters/nowhere"}]})",
        "test", &error);
    ASSERT_TRUE(data) << error;
    Object* bg = test::AddRect(tw, canvas, "Bg", {300, 300}, {540, 320})->GetObject();
    auto* pictures = tw.Make<ChapterPictures>("Pictures");
    pictures->_bg = bg;
    pictures->FillUp(*data);
    ASSERT_EQ(bg->transform().ChildCount(), 2u);
    EXPECT_EQ(bg->transform().GetChild(1)->GetObject()->Name(), "UnknownChapter");
    EXPECT_TRUE(tw.Logged("no picture template"));
}

TEST_F(ChapterDisplayTest, TypingTakesOneStepPerCharacterAndTheEmptyTextFirst) {
    Text* label = Label("Typed");
    label->text = "Dusty Créek";  // 11 characters, one of them two bytes
    Object* o = label->GetObject();
    o->SetActive(false);
    auto* typing = o->AddComponent<TypewriterEffect>();
    typing->typingSpeed = 0.1f;
    o->SetActive(true);
    // Activation empties the label at once, before any Step, so the full text never flashes up.
    EXPECT_EQ(label->text, "");
    std::vector<std::string> seen{label->text};
    for (int frame = 0; frame < 200; ++frame) {
        tw.Step();
        // Only changes are recorded, so several frames within one 0.1 s step add a single entry.
        // The 11 characters need about 1.1 s.
        if (label->text != seen.back()) seen.push_back(label->text);
    }
    ASSERT_EQ(seen.size(), 12u);  // "", then one more character each step
    EXPECT_EQ(seen[7], "Dusty C");
    EXPECT_EQ(seen[8], "Dusty Cr");
    // In UTF-8 the é takes two bytes. Cutting by bytes would show half a character here and give
    // 13 entries instead of 12.
    EXPECT_EQ(seen[9], "Dusty Cré");
    EXPECT_EQ(seen.back(), "Dusty Créek");
    // Switched off and on half-way, it types the whole text again.
    o->SetActive(false);
    o->SetActive(true);
    tw.Advance(0.35f);
    // After 0.35 s the label holds only the first few characters, so a restart must type from the
    // full text it kept, not from what the label shows now.
    typing->SetEnabled(false);
    typing->SetEnabled(true);
    tw.Advance(2.f);
    EXPECT_EQ(label->text, "Dusty Créek");
}
