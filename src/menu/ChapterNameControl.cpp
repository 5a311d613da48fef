/*
 * Fills two menu labels once, in Awake, from the catalog entry that MenuPlace points to. Format
 * builds each text from its pattern.
 */
#include "menu/ChapterNameControl.h"

#include "core/LevelData.h"
#include "menu/MenuPlace.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

RAILSHOT_COMPONENT(ChapterNameControl) {
    t.Field("_chapterName", &ChapterNameControl::_chapterName)
        .Field("_levelName", &ChapterNameControl::_levelName)
        .Field("chapterFormat", &ChapterNameControl::chapterFormat)
        .Field("levelFormat", &ChapterNameControl::levelFormat);
}

// One pass over the pattern: "{1}. {0}" with the name "Desert" and number 3 gives "3. Desert".
// Inserted text is not scanned again, so braces inside a name stay as they are, and so does an
// incomplete "{0".
std::string ChapterNameControl::Format(const std::string& format, const std::string& name,
                                       int number) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += name;
            // Two here and one from the loop step over the three characters of the placeholder.
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += std::to_string(number);
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

void ChapterNameControl::Awake() {
    const auto data = LevelData::Load();
    if (data->GetChapterCount() == 0) return;  // no catalog: the authored texts stay
    // The place counts from zero, as it indexes the catalog; the labels add one.
    const MenuPlace place = MenuPlace::Current(*data);
    const ChapterInfo& chapter = data->_chapters[static_cast<size_t>(place.chapter)];
    if (platform::Text* label = _chapterName.Get())
        label->SetText(Format(chapterFormat, chapter.chapterName, place.chapter + 1));
    if (platform::Text* label = _levelName.Get())
        label->SetText(
            Format(levelFormat, chapter.GetCurrentLevel(place.level).levelName, place.level + 1));
}
