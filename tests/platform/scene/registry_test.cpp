// The registry: component types by name with their fields and operations, base types,
// calls by name with each kind of argument, and field values read from JSON.
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/scene/Registry.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreProbe;
using coretest::ProbeMode;
using nlohmann::json;
using platform::ArgKind;
using platform::FieldCodec;
using platform::Object;
using platform::ReadContext;
using platform::Registry;
using platform::Value;

TEST(Registry, TypesByNameWithFieldsOperationsAndBases) {
    const platform::TypeInfo* t = Registry::Find("CoreProbe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "CoreProbe");
    // Lookup by name and lookup by C++ type lead to the same entry, so callers may compare types
    // by pointer.
    EXPECT_EQ(Registry::Find(std::type_index(typeid(CoreProbe))), t);
    EXPECT_NE(t->FindField("label"), nullptr);
    EXPECT_EQ(t->FindField("label")->expected, "a string");
    EXPECT_NE(t->FindField("baseValue"), nullptr) << "inherited from CoreProbeBase";
    // BaseOp, like baseValue, belongs to the base type; fields and operations of a base are
    // reached through the derived type's entry.
    EXPECT_NE(t->FindOp("BaseOp"), nullptr);
    EXPECT_EQ(t->FindOp("SetCount")->arg, ArgKind::Int);
    EXPECT_EQ(t->FindField("nope"), nullptr);
    EXPECT_TRUE(t->IsA("CoreProbe"));
    EXPECT_TRUE(t->IsA("CoreProbeBase"));
    EXPECT_FALSE(t->IsA("CoreQuiet"));
    EXPECT_EQ(Registry::Find("NoSuchType"), nullptr);

    auto all = Registry::All();
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; }));
    // The entries in the list are the very objects that Find returns, as the search compares
    // pointers.
    EXPECT_NE(std::find(all.begin(), all.end(), t), all.end());
}

TEST(Registry, OperationsByNameWithEachKindOfArgument) {
    test::TestWorld tw;
    Object* o = tw.Create("O");
    Object* other = tw.Create("Other");
    auto* p = o->AddComponent<CoreProbe>();
    // A second probe on the same object, so that the count returned by a call can be told from a
    // plain yes or no.
    auto* q = o->AddComponent<CoreProbe>();
    auto* quiet = o->AddComponent<coretest::CoreQuiet>();
    (void)quiet;

    EXPECT_EQ(Registry::Call(o, "Ping", Value()), 2) << "every component that has it";
    EXPECT_EQ(p->pings, 1);
    EXPECT_EQ(q->pings, 1);
    Registry::Call(o, "SetCount", Value(5));
    Registry::Call(o, "SetSpeed", Value(2.5f));
    Registry::Call(o, "SetLabel", Value("hello"));
    Registry::Call(o, "SetFlag", Value(true));
    Registry::Call(o, "SetTarget", Value(other));
    EXPECT_EQ(p->count, 5);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->lastString, "hello");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->lastObject, other);
    Registry::Call(o, "SetSpeed", Value(3));  // an integer where a number is taken
    EXPECT_FLOAT_EQ(q->speed, 3.f);
    // The last argument limits the call to components of that type. A base name takes in derived
    // types, so both probes answer.
    EXPECT_EQ(Registry::Call(o, "BaseOp", Value(), "CoreProbeBase"), 2);
    // The object does have a CoreQuiet, but that type has no such operation, and the probes that
    // have it are shut out by the type name.
    EXPECT_EQ(Registry::Call(o, "Ping", Value(), "CoreQuiet"), 0);
    EXPECT_EQ(Registry::Call(o, "Nope", Value()), 0);
    // Neither an unknown operation nor a null object is an error: nothing is called and the count
    // is 0.
    EXPECT_EQ(Registry::Call(nullptr, "Ping", Value()), 0);

    // Starts as None, so the checks below show that the lookup filled it in.
    ArgKind kind = ArgKind::None;
    EXPECT_TRUE(Registry::HasOperation(o, "SetLabel", &kind));
    EXPECT_EQ(kind, ArgKind::String);
    EXPECT_TRUE(Registry::HasOperation(o, "SetActive", &kind));
    EXPECT_EQ(kind, ArgKind::Bool);
    EXPECT_FALSE(Registry::HasOperation(o, "SetLabel", &kind, "CoreQuiet"));

    // Object-level operations.
    Registry::Call(other, "SetActive", Value(false));
    EXPECT_FALSE(other->ActiveSelf());
    platform::Ref<Object> ref = other;
    // Through the registry too, the object stays until the end of the frame; the reference is
    // checked after the step.
    Registry::Call(other, "Destroy", Value());
    tw.Step();
    EXPECT_FALSE(ref);
}

// Lookups by type trust the bases a registration names: every registered type of the game
// and the engine must name each registered type it is built on, or GetComponent<Base>()
// would miss it.
TEST(Registry, EveryTypeNamesTheRegisteredTypesItIsBuiltOn) {
    const auto all = Registry::All();
    // Without this an empty or short list would let the loops below pass with little or nothing
    // checked.
    ASSERT_GT(all.size(), 50u) << "the whole game is linked in";
    int checked = 0;
    for (const platform::TypeInfo* t : all) {
        if (!t->create) continue;  // abstract: checked through the types built on it
        // The component is made without an object to sit on and freed at the end of the round. It
        // serves only to ask its real C++ type.
        const std::unique_ptr<platform::Component> c = t->create();
        ASSERT_NE(c, nullptr) << t->name;
        for (const platform::TypeInfo* base : all) {
            // The lineage is a set of bits, one per type id, in words of 64: id 70 is bit 6 of
            // word 1. The vector may be shorter than the highest id needs, so the size is checked
            // before the word is read, and an id beyond it counts as not named.
            const bool named = base->id / 64 < t->lineage.size() &&
                               ((t->lineage[base->id / 64] >> (base->id % 64)) & 1u);
            // Compares what the registration names with what the C++ type really is. It works both
            // ways: a base left out fails, and so does one named without being a base. As the list
            // holds the type itself, each type must name itself as well.
            EXPECT_EQ(named, base->isInstance(c.get()))
                << t->name << (named ? " names " : " does not name ") << base->name;
        }
        ++checked;
    }
    // Types without a create function are skipped, so the number really checked is counted apart
    // from the size of the list.
    EXPECT_GT(checked, 50);
}

TEST(Registry, LookupsByTypeFindDerivedTypesAndUnregisteredOnes) {
    // Components of a class nobody registered are still found, by the slower test.
    struct Unlisted : CoreProbe {};
    test::TestWorld tw;
    Object* o = tw.Create("O");
    auto* quiet = o->AddComponent<coretest::CoreQuiet>();
    auto* unlisted = o->AddComponent<Unlisted>();
    // The class is local to this test and has no registry entry, yet the lookup by its registered
    // base must still find it.
    EXPECT_EQ(o->GetComponent<CoreProbe>(), unlisted);
    EXPECT_EQ(o->GetComponent<coretest::CoreProbeBase>(), unlisted);
    EXPECT_EQ(o->GetComponent<Unlisted>(), unlisted);
    EXPECT_EQ(o->GetComponent<coretest::CoreQuiet>(), quiet);
    EXPECT_EQ(platform::ComponentCast<CoreProbe>(quiet), nullptr);
    EXPECT_EQ(platform::ComponentCast<platform::Component>(quiet), quiet);
    // The list holds just the two components added above.
    EXPECT_EQ(o->GetComponents<platform::Component>().size(), 2u);
}

TEST(Registry, ActionListsCallInOrderAndSkipTargetsThatAreGone) {
    test::TestWorld tw;
    Object* o = tw.Create("O");
    auto* p = o->AddComponent<CoreProbe>();
    platform::ActionList list;
    // An empty type name leaves the choice of component open; the next entry asks for CoreProbe by
    // name. The values 1 and 2 differ so that the final count shows which call came last.
    list.actions.push_back({o, "", "SetCount", Value(1)});
    list.actions.push_back({o, "CoreProbe", "SetCount", Value(2)});
    list.actions.push_back({o, "", "Destroy", {}});
    list.actions.push_back({o, "", "Ping", {}});  // destruction waits for the frame's end
    list.Invoke();
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->pings, 1);
    tw.Step();
    // From here on p points to a component that no longer exists, so only the world is asked.
    list.Invoke();  // the target is gone: every action is skipped
    EXPECT_EQ(tw.world.ObjectCount(), 0u);
}

// ---------------------------------------------------------------- field values

template <class T>
bool Read(const std::string& text, T& out, std::string* error = nullptr) {
    // The file and path set here reappear at the front of each error, as in "f.json: /v: expected
    // ...".
    ReadContext ctx;
    ctx.file = "f.json";
    ctx.jsonPath = "/v";
    bool ok = FieldCodec<T>::Read(json::parse(text), out, ctx);
    if (error) *error = ctx.error;
    // Holds for every value read through this helper: a failure leaves a message, and a success
    // leaves none.
    EXPECT_EQ(ok, ctx.error.empty());
    return ok;
}

TEST(FieldValues, GoodValuesOfEveryType) {
    int i = 0;
    EXPECT_TRUE(Read("-12", i));
    EXPECT_EQ(i, -12);
    // A number written with a decimal point still counts as an integer when nothing follows the
    // point.
    EXPECT_TRUE(Read("3.0", i));
    EXPECT_EQ(i, 3);
    float f = 0;
    EXPECT_TRUE(Read("2", f));
    EXPECT_FLOAT_EQ(f, 2.f);
    double d = 0;
    EXPECT_TRUE(Read("0.125", d));
    EXPECT_DOUBLE_EQ(d, 0.125);
    bool b = false;
    EXPECT_TRUE(Read("true", b));
    EXPECT_TRUE(b);
    std::string s;
    EXPECT_TRUE(Read("\"héllo\"", s));
    EXPECT_EQ(s, "héllo");
    platform::vec2 v2;
    EXPECT_TRUE(Read("[1, 2]", v2));
    EXPECT_EQ(v2, platform::vec2(1, 2));
    platform::vec4 v4;
    EXPECT_TRUE(Read("[1, 2, 3, 4]", v4));
    EXPECT_EQ(v4.w, 4.f);
    platform::quat q;
    // In JSON a rotation is three Euler angles in degrees, not the four components of a
    // quaternion.
    EXPECT_TRUE(Read("[0, 90, 0]", q));
    EXPECT_LT(platform::math::Angle(q, platform::math::Euler(0, 90, 0)), 0.01f);

    platform::Color c;
    // Eight hex digits give red, green, blue and alpha: ff is 255 and reads as 1, 80 is 128 and
    // reads as about 0.502.
    EXPECT_TRUE(Read("\"#ff000080\"", c));
    EXPECT_FLOAT_EQ(c.r, 1.f);
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6f);
    // With six digits, or with three numbers as below, the alpha is taken as 1.
    EXPECT_TRUE(Read("\"#00FF00\"", c));
    EXPECT_EQ(c, platform::Color(0, 1, 0, 1));
    EXPECT_TRUE(Read("[0.5, 0.5, 0.5]", c));
    EXPECT_EQ(c.a, 1.f);

    ProbeMode m = ProbeMode::Idle;
    EXPECT_TRUE(Read("\"Run\"", m));
    EXPECT_EQ(m, ProbeMode::Run);
    // An enum can be given by name or by number; 1 is Walk.
    EXPECT_TRUE(Read("1", m));
    EXPECT_EQ(m, ProbeMode::Walk);

    // Filled beforehand to show that reading replaces the old elements instead of adding to them.
    std::vector<int> list{9, 9, 9};
    EXPECT_TRUE(Read("[1, 2]", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    coretest::ProbeStats stats;
    EXPECT_TRUE(Read(R"({"hp": 3})", stats));
    EXPECT_EQ(stats.hp, 3);
    EXPECT_FLOAT_EQ(stats.speed, 1.f) << "missing keys keep the defaults";

    // A Value takes its kind from the JSON it is read from, and each read replaces the kind left
    // by the one before.
    Value v;
    EXPECT_TRUE(Read("7", v));
    EXPECT_EQ(v.Kind(), ArgKind::Int);
    EXPECT_TRUE(Read("7.5", v));
    EXPECT_EQ(v.Kind(), ArgKind::Float);
    EXPECT_TRUE(Read("\"x\"", v));
    EXPECT_EQ(v.AsString(), "x");
    EXPECT_TRUE(Read("false", v));
    EXPECT_EQ(v.Kind(), ArgKind::Bool);
    // null is a good value here and means no argument; it is not a failed read.
    EXPECT_TRUE(Read("null", v));
    EXPECT_EQ(v.Kind(), ArgKind::None);
    json raw;
    EXPECT_TRUE(Read(R"({"any": [1]})", raw));
    EXPECT_EQ(raw["any"][0], 1);
}

TEST(FieldValues, BadValuesNameThePathAndWhatWasExpected) {
    std::string err;
    int i = 0;
    // The number has to be refused before it is converted: in C++ turning a float that is out of
    // range into an int is undefined.
    EXPECT_FALSE(Read("1e30", i, &err));
    EXPECT_EQ(err, "f.json: /v: expected an integer, got 1e+30");
    EXPECT_FALSE(Read("-1e300", i, &err));
    // This is 2^32, a proper JSON integer that would become 0 if it were just cut to 32 bits.
    EXPECT_FALSE(Read("4294967296", i, &err));
    EXPECT_NE(err.find("32-bit"), std::string::npos);
    Value v;
    EXPECT_FALSE(Read("4294967296", v, &err)) << "an argument beyond 32 bits is refused too";
    platform::Color c;
    // The short form with three digits is not accepted, and neither is an array with fewer than
    // three numbers.
    EXPECT_FALSE(Read("\"#fff\"", c, &err));
    EXPECT_FALSE(Read("[1, 2]", c, &err));
    std::vector<float> fs;
    EXPECT_FALSE(Read("{\"a\": 1}", fs, &err));
    // The text is put together from the element type's own description, "a number", set after "an
    // array of".
    EXPECT_EQ(err, "f.json: /v: expected an array of a number");
    coretest::ProbeStats stats;
    EXPECT_FALSE(Read("[1]", stats, &err));
    EXPECT_EQ(err, "f.json: /v: expected an object with the record's fields");
    ProbeMode m;
    EXPECT_FALSE(Read("\"Fly\"", m, &err));
    // This is 2^32 + 1. Cut to 32 bits it would be 1 and pass for Walk, so the range must be
    // checked before the number is taken as an enum.
    EXPECT_FALSE(Read("4294967297", m, &err));
}

}  // namespace
