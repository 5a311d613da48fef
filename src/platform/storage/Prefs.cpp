#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"

namespace platform {
namespace {
using PrefValue = std::variant<int32_t, float, std::string>;
using ValueMap = std::map<std::string, PrefValue, std::less<>>;
struct State {
    ValueMap values;
    std::string path;
    bool dirty = false;
    // The file at `path` holds what this store read or wrote, so it may become the backup.
    bool fileIsGood = false;
};
State& S() {
    static State s;
    return s;
}

template <class T>
const T* Find(std::string_view key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void Put(std::string_view key, PrefValue value) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it != v.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        v.emplace(std::string(key), std::move(value));
    }
    S().dirty = true;
}

std::string Serialize(const ValueMap& map) {
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : map) {
        if (auto* i = std::get_if<int32_t>(&v))
            values[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            values[k] = {{"float", *f}};
        else
            values[k] = {{"string", std::get<std::string>(v)}};
    }
    nlohmann::json j = nlohmann::json::object();
    j["version"] = 1;
    j["values"] = std::move(values);
    // Text that is not valid UTF-8 is written with replacement characters rather than
    // failing the save.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---------------------------------------------------------------- reading

// The length of the valid UTF-8 sequence at p (the ranges the JSON reader accepts), or 0.
size_t Utf8Length(const unsigned char* p, size_t left) {
    auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// A key or tag as it would be written in the file, escapes and all: one line in the log.
std::string Quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A spot of the text that was made readable so the rest of the file can be read: a byte of
// invalid UTF-8, or a number too large for a double. The entry around it is dropped.
struct Blemish {
    size_t offset;
    const char* what;
};

// Reads the text through the JSON reader while counting how far it has read, so each entry
// can be told apart by where it lies.
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p = nullptr;
    const char** furthest = nullptr;
    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        if (p > *furthest) *furthest = p;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// The reader of the preferences document, entry by entry:
//   {"version": 1, "values": {"Key": {"int": 5}, "Other": {"string": "x"}}}
class PrefsReader {
public:
    using json = nlohmann::json;
    PrefsReader(const char* begin, const char* const* read, const std::vector<Blemish>& blemishes)
        : begin_(begin), read_(read), blemishes_(blemishes) {}

    ValueMap values;
    std::vector<std::string> problems;
    std::vector<std::string> droppedKeys;  // named entries that were dropped
    bool broken = false;                   // the document could not be read to its end
    bool sawValues = false;
    // Where the reader stopped on a number too large for a double (to make it readable).
    size_t overflowAt = 0;
    std::string overflowToken;

    bool null() { return Scalar({}); }
    bool boolean(bool) { return Scalar({}); }
    bool number_integer(json::number_integer_t v) {
        Read r;
        r.kind = Read::Int;
        r.i = v;
        return Scalar(r);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Read r;
        r.kind = Read::UInt;
        r.u = v;
        return Scalar(r);
    }
    bool number_float(json::number_float_t v, const std::string&) {
        Read r;
        r.kind = Read::Float;
        r.d = v;
        return Scalar(r);
    }
    bool string(std::string& v) {
        Read r;
        r.kind = Read::String;
        r.s = std::move(v);
        return Scalar(r);
    }
    bool binary(json::binary_t&) { return Scalar({}); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        if (stack_.empty()) return true;
        switch (stack_.back()) {
            case Ctx::Root:
                rootKey_ = k;
                break;
            case Ctx::Values:
                entryKey_ = k;
                keyEnd_ = Position();
                entry_ = {};
                break;
            case Ctx::Entry:
                ++entry_.tags;
                entry_.tag = k;
                break;
            case Ctx::Skip:
                break;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        if (e.id == 406) {
            overflowAt = position;
            overflowToken = token;
            return false;
        }
        std::string what = e.what();
        if (auto p = what.rfind(": "); p != std::string::npos) what = what.substr(p + 2);
        Broken("not valid JSON at byte " + std::to_string(position) + ": " + what);
        return false;
    }
    void Finish() {
        if (!broken && !sawValues) Broken("no \"values\" object");
    }
    void Broken(std::string why) {
        if (broken) return;
        broken = true;
        problems.push_back(std::move(why));
    }

private:
    enum class Ctx { Root, Values, Entry, Skip };
    struct Read {
        enum Kind { Other, Int, UInt, Float, String } kind = Other;
        int64_t i = 0;
        uint64_t u = 0;
        double d = 0;
        std::string s;
    };
    struct Entry {
        int tags = 0;
        std::string tag;
        Read value;
        bool nested = false;
    };

    size_t Position() const { return static_cast<size_t>(*read_ - begin_); }
    bool Scalar(Read r) {
        if (stack_.empty()) {
            Broken("not a JSON object");
            return false;
        }
        switch (stack_.back()) {
            case Ctx::Root:
                if (rootKey_ == "values" && !sawValues) Broken("\"values\" is not an object");
                break;
            case Ctx::Values:
                Drop("not an entry {\"int\"|\"float\"|\"string\": value}");
                break;
            case Ctx::Entry:
                entry_.value = std::move(r);
                break;
            case Ctx::Skip:
                break;
        }
        return true;
    }
    bool Open(bool object) {
        if (stack_.empty()) {
            if (!object) {
                Broken("not a JSON object");
                return false;
            }
            stack_.push_back(Ctx::Root);
            return true;
        }
        switch (stack_.back()) {
            case Ctx::Root:
                if (rootKey_ == "values" && object && !sawValues) {
                    sawValues = true;
                    entryStart_ = Position();
                    stack_.push_back(Ctx::Values);
                    return true;
                }
                if (rootKey_ == "values" && !sawValues) Broken("\"values\" is not an object");
                break;
            case Ctx::Values:
                if (object) {
                    stack_.push_back(Ctx::Entry);
                    return true;
                }
                break;
            case Ctx::Entry:
                entry_.nested = true;
                break;
            case Ctx::Skip:
                break;
        }
        stack_.push_back(Ctx::Skip);
        return true;
    }
    bool Close() {
        if (stack_.empty()) return true;
        const Ctx closed = stack_.back();
        stack_.pop_back();
        if (stack_.empty() || stack_.back() != Ctx::Values) return true;
        // An entry of the values ends here.
        if (closed == Ctx::Entry)
            Judge();
        else
            Drop("not an entry {\"int\"|\"float\"|\"string\": value}");
        return true;
    }
    void Judge() {
        const Read& v = entry_.value;
        if (entry_.nested || entry_.tags != 1)
            return Drop(entry_.tags == 0 ? "an empty entry" : "not one value of one type");
        if (entry_.tag == "int") {
            if (v.kind == Read::Int && v.i >= INT32_MIN && v.i <= INT32_MAX)
                return Keep(static_cast<int32_t>(v.i));
            // (an unsigned value is read as such: it never wraps into the range)
            if (v.kind == Read::UInt && v.u <= static_cast<uint64_t>(INT32_MAX))
                return Keep(static_cast<int32_t>(v.u));
            if (v.kind == Read::Int || v.kind == Read::UInt)
                return Drop("an integer outside 32 bits");
            return Drop("\"int\" holds no integer");
        }
        if (entry_.tag == "float") {
            double d = 0;
            if (v.kind == Read::Float)
                d = v.d;
            else if (v.kind == Read::Int)
                d = static_cast<double>(v.i);
            else if (v.kind == Read::UInt)
                d = static_cast<double>(v.u);
            else
                return Drop("\"float\" holds no number");
            // JSON has no infinity: a float too large would read as one and could not be
            // saved again.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
                return Drop("a float beyond the float range");
            return Keep(static_cast<float>(d));
        }
        if (entry_.tag == "string") {
            if (v.kind != Read::String) return Drop("\"string\" holds no text");
            return Keep(v.s);
        }
        Drop("an unknown type " + Quoted(entry_.tag));
    }
    // The blemish inside [from, to), if any.
    const Blemish* BlemishIn(size_t from, size_t to) const {
        for (const Blemish& b : blemishes_)
            if (b.offset >= from && b.offset < to) return &b;
        return nullptr;
    }
    void Keep(PrefValue value) {
        if (const Blemish* b = BlemishIn(entryStart_, Position())) return Drop(b->what);
        values[entryKey_] = std::move(value);
        entryStart_ = Position();
    }
    void Drop(const std::string& why) {
        // A key with a blemish is not the key that was stored: nothing can stand in for it.
        const bool keyDamaged = BlemishIn(entryStart_, keyEnd_) != nullptr;
        problems.push_back("entry " + Quoted(entryKey_) + ": " + why);
        if (!keyDamaged) droppedKeys.push_back(entryKey_);
        entryStart_ = Position();
    }

    const char* begin_;
    const char* const* read_;
    const std::vector<Blemish>& blemishes_;
    std::vector<Ctx> stack_;
    std::string rootKey_, entryKey_;
    size_t entryStart_ = 0, keyEnd_ = 0;
    Entry entry_;
};

struct ReadResult {
    ValueMap values;
    std::vector<std::string> problems;
    std::vector<std::string> droppedKeys;
    bool broken = false;
    bool Clean() const { return problems.empty(); }
};

ReadResult ReadPrefsText(const std::string& original) {
    // Bytes that are not UTF-8 become '?' so the reader gets past them; the entry that held
    // one is dropped.
    std::string text = original;
    std::vector<Blemish> blemishes;
    for (size_t i = 0; i < text.size();) {
        const size_t n =
            Utf8Length(reinterpret_cast<const unsigned char*>(text.data() + i), text.size() - i);
        if (n == 0) {
            blemishes.push_back({i, "invalid UTF-8"});
            text[i] = '?';
            ++i;
        } else {
            i += n;
        }
    }
    // A number too large for a double stops the JSON reader: it is replaced by 0 and read
    // again, at most once for each such number.
    for (;;) {
        const char* read = text.data();
        PrefsReader reader(text.data(), &read, blemishes);
        CountingIterator first{text.data(), &read}, last{text.data() + text.size(), &read};
        nlohmann::json::sax_parse(first, last, &reader);
        if (!reader.overflowToken.empty()) {
            const std::string& token = reader.overflowToken;
            const size_t at =
                reader.overflowAt >= token.size() ? reader.overflowAt - token.size() : 0;
            if (text.compare(at, token.size(), token) == 0) {
                text.replace(at, token.size(), "0" + std::string(token.size() - 1, ' '));
                blemishes.push_back({at, "a number beyond the range of a double"});
                continue;
            }
            reader.Broken("a number out of range at byte " + std::to_string(reader.overflowAt));
        }
        reader.Finish();
        ReadResult r;
        r.values = std::move(reader.values);
        r.problems = std::move(reader.problems);
        r.droppedKeys = std::move(reader.droppedKeys);
        r.broken = reader.broken;
        return r;
    }
}

// A regular file's content; false for a missing file (`*missing`), one that cannot be read,
// or anything that is not a regular file (a folder, a device, a pipe), which is never
// opened for long: the open does not wait for a writer.
bool ReadRegularFile(const std::string& path, std::string* out, std::string* why, bool* missing) {
    *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *missing = errno == ENOENT;
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = "not a regular file";
        return false;
    }
    out->clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Why something at `path` is not to be read or replaced as a preferences file: it is not a
// regular file (nor a link to one), or it cannot be looked at. Empty when it is a regular
// file or nothing is there.
std::string NotAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string()
                               : std::string("cannot be looked at: ") + std::strerror(errno);
    return S_ISREG(st.st_mode) ? std::string() : std::string("is not a regular file");
}
bool ExistsButNotRegular(const std::string& path) {
    return !NotAFile(path).empty();
}

// ---------------------------------------------------------------- writing

// A failing disk would otherwise log every frame: after one failure, the next failures are
// quiet until a save succeeds again.
bool g_lastSaveFailed = false;
void SaveError(const std::string& message) {
    if (!g_lastSaveFailed) Log::Error(message);
    g_lastSaveFailed = true;
}

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// The renames reach the disk: without this a power loss can bring back the old names.
void SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a new file beside `path`, syncs it and renames it over `path`. When `backup` is
// given, the file being replaced becomes that backup first (a hard link, no copy).
bool WriteAtomically(const std::string& path, const std::string& content, const char* backup) {
    if (std::string why = NotAFile(path); !why.empty()) {
        SaveError("Preferences not saved: " + path + " " + why);
        return false;
    }
    const std::string tmp = path + ".tmp";
    // Whatever is at the temporary name goes: the new file is made fresh, never opened
    // through a link someone left there.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SaveError("Preferences not saved: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SaveError("Preferences not saved: write failed: " + std::string(std::strerror(errno)));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes it the store.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SaveError("Preferences not saved: sync failed: " + std::string(std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    if (backup) {
        // The old file becomes the backup in one rename, so a backup is always whole.
        const std::string bak = path + backup;
        const std::string bakTmp = bak + ".tmp";
        ::unlink(bakTmp.c_str());
        if (::link(path.c_str(), bakTmp.c_str()) == 0) {
            if (ExistsButNotRegular(bak) || ::rename(bakTmp.c_str(), bak.c_str()) != 0)
                ::unlink(bakTmp.c_str());
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SaveError("Preferences not saved: rename failed: " + std::string(std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

constexpr const char* kBackup = ".bak";

// The original of a damaged file stays for a look later, under the first free name.
std::string SetAside(const std::string& path) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (int n = 1; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec);
         ++n)
        aside = path + ".damaged." + std::to_string(n);
    // A second name for the same file: the damaged content stays where it is until the
    // repaired store replaces it, so a failing save loses nothing either.
    if (::link(path.c_str(), aside.c_str()) != 0) std::filesystem::copy_file(path, aside, ec);
    return aside;
}

void LogProblems(const std::string& path, const std::vector<std::string>& problems) {
    constexpr size_t kShown = 10;
    for (size_t i = 0; i < problems.size() && i < kShown; ++i)
        Log::Warning("Preferences file " + path + ": " + problems[i]);
    if (problems.size() > kShown)
        Log::Warning("Preferences file " + path + ": " + std::to_string(problems.size() - kShown) +
                     " more problems");
}
}  // namespace

int32_t PrefsStore::GetInt(std::string_view key, int32_t d) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : d;
}
float PrefsStore::GetFloat(std::string_view key, float d) {
    const float* v = Find<float>(key);
    return v ? *v : d;
}
std::string PrefsStore::GetString(std::string_view key, std::string_view d) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(d);
}
void PrefsStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity: storing one would make the whole file unreadable.
        Log::Warning("Preference '" + std::string(key) +
                     "' not set: the value is not a finite number");
        return;
    }
    Put(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
bool PrefsStore::HasKey(std::string_view key) { return S().values.count(key) != 0; }
void PrefsStore::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return;
    S().values.erase(it);
    S().dirty = true;
}
void PrefsStore::DeleteAll() {
    if (S().values.empty()) return;
    S().values.clear();
    S().dirty = true;
}

namespace {
PrefsStore::SavedHook g_savedHook = nullptr;
}  // namespace

bool PrefsStore::Save() {
    State& s = S();
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    if (!WriteAtomically(s.path, Serialize(s.values), s.fileIsGood ? kBackup : nullptr))
        return false;
    g_lastSaveFailed = false;
    s.dirty = false;
    s.fileIsGood = true;
    if (g_savedHook) g_savedHook();
    return true;
}

void PrefsStore::SetSavedHook(SavedHook hook) {
    g_savedHook = hook;
}

void PrefsStore::SaveIfDirty() {
    if (S().dirty) Save();
}

bool PrefsStore::ReadText(const std::string& text, std::vector<std::string>* problems) {
    ReadResult r = ReadPrefsText(text);
    S().values = std::move(r.values);
    S().dirty = false;
    const bool clean = r.Clean();
    if (problems) *problems = std::move(r.problems);
    return clean;
}

std::string PrefsStore::Text() {
    return Serialize(S().values);
}

bool PrefsStore::Open(const std::string& path) {
    State& s = S();
    s.values.clear();
    s.dirty = false;
    s.fileIsGood = false;
    s.path.clear();
    g_lastSaveFailed = false;
    if (std::string why = NotAFile(path); !why.empty()) {
        // A folder, a device or a pipe is nobody's preferences file: it is neither read nor
        // moved nor replaced, and this run's progress stays in memory.
        Log::Error("Preferences file " + path + " " + why +
                   "; it is left alone and nothing is saved this run");
        return false;
    }
    s.path = path;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // An interrupted save leaves its half-written files.
    ::unlink((path + ".tmp").c_str());
    ::unlink((path + kBackup + ".tmp").c_str());

    std::string text, why;
    bool missing = false;
    ReadResult main;
    if (ReadRegularFile(path, &text, &why, &missing)) {
        main = ReadPrefsText(text);
        if (main.Clean()) {
            s.values = std::move(main.values);
            s.fileIsGood = true;
            return true;
        }
    } else if (missing) {
        return true;  // a fresh install
    } else {
        main.broken = true;
        main.problems.push_back("cannot be read: " + why);
    }

    // Damage: keep every good entry, and take what the file lost from the backup.
    LogProblems(path, main.problems);
    ReadResult backup;
    bool haveBackup = false;
    std::string backupText;
    if (ReadRegularFile(path + kBackup, &backupText, &why, &missing)) {
        backup = ReadPrefsText(backupText);
        haveBackup = true;
    }
    size_t restored = 0;
    if (haveBackup) {
        auto restore = [&](const std::string& key) {
            auto it = backup.values.find(key);
            if (it == backup.values.end() || main.values.count(key)) return;
            main.values.emplace(key, it->second);
            ++restored;
        };
        if (main.broken)
            for (auto& [k, v] : backup.values) restore(k);
        else
            for (const std::string& k : main.droppedKeys) restore(k);
    }
    const size_t kept = main.values.size() - restored;
    s.values = std::move(main.values);
    const std::string aside = SetAside(path);
    Log::Warning(
        "Preferences file " + path + (main.broken ? " is damaged" : " has bad entries") +
        ": kept " + std::to_string(kept) + (kept == 1 ? " entry" : " entries") +
        (restored ? ", took " + std::to_string(restored) + " from " + path + kBackup : "") +
        "; the original is kept as " + aside);
    // The repaired store replaces the damaged file now, not at the first change.
    s.dirty = true;
    Save();
    return false;
}

void PrefsStore::Close() {
    SaveIfDirty();
    S().path.clear();
    S().fileIsGood = false;
    g_lastSaveFailed = false;
}

const std::string& PrefsStore::FilePath() { return S().path; }

std::string PrefsStore::DefaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/railshot/prefs.json";
}

void PrefsStore::ResetForTests() {
    S().values.clear();
    S().dirty = false;
    S().path.clear();
    S().fileIsGood = false;
    g_lastSaveFailed = false;
    g_savedHook = nullptr;
}

}  // namespace platform
