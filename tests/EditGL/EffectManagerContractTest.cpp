// What every per-track effect manager shares, once for each kind: where an
// add inserts, removal that defers the deletion to the next draw, and the
// JSON list that skips what does not make an effect. A kind joins the table
// with a maker (how the test adds one of its effects, and a list element
// that yields none) in ManagerKinds.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/EditGL/EffectTestTracks.h"
#include "tests/support/EffectPackages.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

// Checks each effect manager with the same four tests, written against a kind that supplies the
// manager and effect types, a way to add one effect and a JSON element that yields none. The
// fixture holds a project and one track in it, and the tests compare the list of ids from
// effects() with the order they expect. Effects are used through raw pointers handed out by the
// manager, so a removed one may be read only until the next draw.
struct GenericKind {
    using Manager = KYGenericEffectManager;
    using Effect = KYGenericEffectImpl;
    // The test indexes the written document with this key, so it has to be the very name the
    // manager writes its array under.
    static constexpr const char* kListKey = "gens";
    static Manager* manager(KYRenderTrackImpl* track) { return track->genericEffectManager(); }
    Effect* add(Manager& manager, int index) { return manager.addEffect(2, index); }
    // A generic type outside 0 to 5.
    std::string brokenElement() { return R"({"base":{"uuid":"broken"},"gen":{"g_type":6,"attr":{}}})"; }
};

struct FilterKind {
    using Manager = KYFilterEffectManager;
    using Effect = KYFilterEffectImpl;
    static constexpr const char* kListKey = "filters";
    static Manager* manager(KYRenderTrackImpl* track) { return track->filterEffectManager(); }
    Effect* add(Manager& manager, int index) {
        return manager.addEffect(KYZUResource(KYZUResourceTypeFilter, packages.filter()), index);
    }
    // A package folder that is not there.
    std::string brokenElement() {
        return R"({"base":{"uuid":"broken"},"filter":{"alpha":1,"pack":{"type":9,"w":64,"h":36,"path":"/no/such/package"}}})";
    }
    kytest::EffectPackages packages;
};

template <class Kind>
class ManagerContract : public kytest::EffectGLTest {
protected:
    void SetUp() override {
        kytest::EffectGLTest::SetUp();
        // GTEST_SKIP in the base class returns from the base SetUp only, so without this check the
        // project would be built with no GL context.
        if (IsSkipped()) return;
        mProject = std::make_unique<EditTestProject>(64, 36);
        mTrack = kytest::windowedTrack(*mProject, 1.0, 0.0, 10.0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use mTrack
        // without checking it again.
        ASSERT_NE(mTrack, nullptr);
    }
    typename Kind::Manager& manager() { return *Kind::manager(mTrack); }
    // Returns a fresh vector of copied strings, which stays valid when effects are removed later.
    std::vector<std::string> ids() {
        std::vector<typename Kind::Effect*> listed;
        manager().effects(listed);
        std::vector<std::string> out;
        for (auto* effect : listed) out.push_back(effect->uuid());
        return out;
    }
    KYEditManagerInternal* project() { return mTrack->editManagerInternal(); }

    // Declared first so that it is destroyed last: the filter kind's packages outlive the project
    // whose effects were made from them.
    Kind mKind;
    std::unique_ptr<EditTestProject> mProject;
    KYRenderTrackImpl* mTrack = nullptr;
};

using ManagerKinds = ::testing::Types<GenericKind, FilterKind>;
TYPED_TEST_SUITE(ManagerContract, ManagerKinds);

}  // namespace

TYPED_TEST(ManagerContract, AnAddInsertsByTheIndexRule) {
    struct Case {
        int index;
        int position;
    };
    // With two effects in the list, 0 to 2 are positions, while 5 (past the end) and -1 both
    // append at 2. Index 1 gives a, made, b.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}, Case{-1, 2}}) {
        SCOPED_TRACE(c.index);
        auto& manager = *TypeParam::manager(this->mTrack);
        // Clears the three effects of the case before, so that each case starts from an empty
        // list. Looping over a copy of the ids lets the list shrink meanwhile.
        for (const std::string& id : this->ids()) manager.removeEffect(id);
        auto* a = this->mKind.add(manager, -1);
        auto* b = this->mKind.add(manager, -1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        auto* made = this->mKind.add(manager, c.index);
        ASSERT_NE(made, nullptr);
        std::vector<std::string> wanted = {a->uuid(), b->uuid()};
        wanted.insert(wanted.begin() + c.position, made->uuid());
        EXPECT_EQ(this->ids(), wanted);
        EXPECT_EQ(manager.effectCount(), 3u);
        EXPECT_EQ(manager.effect(made->uuid()), made);
    }
}

TYPED_TEST(ManagerContract, ARemovedEffectLeavesAtOnceAndIsDeletedByTheNextDraw) {
    auto& manager = this->manager();
    auto* kept = this->mKind.add(manager, -1);
    auto* removed = this->mKind.add(manager, -1);
    ASSERT_NE(removed, nullptr);
    // Copied now, because the effect is gone after the second draw while its id is still needed.
    const std::string id = removed->uuid();
    // Runs what the set-up and the adds may have queued. The count taken next is the baseline that
    // the removal must raise by exactly one.
    this->mProject->drawAt(0.5);
    const size_t queued = this->project()->pendingTaskCount();

    EXPECT_TRUE(manager.removeEffect(id));
    EXPECT_EQ(manager.effect(id), nullptr);
    EXPECT_EQ(this->ids(), std::vector<std::string>{kept->uuid()});
    // The second removal finds nothing and must not queue a second deletion of the same effect,
    // which the count below would show.
    EXPECT_FALSE(manager.removeEffect(id));
    // Still alive until the queue runs: it answers.
    EXPECT_EQ(this->project()->pendingTaskCount(), queued + 1);
    EXPECT_EQ(removed->uuid(), id);
    // From here on `removed` dangles, so the remaining checks use ids only.
    this->mProject->drawAt(0.5);
    EXPECT_EQ(this->project()->pendingTaskCount(), 0u);
    EXPECT_FALSE(manager.removeEffect("no such effect"));
    EXPECT_EQ(manager.effect("no such effect"), nullptr);
}

TYPED_TEST(ManagerContract, TheJsonListSkipsElementsThatMakeNoEffect) {
    auto& manager = this->manager();
    auto* first = this->mKind.add(manager, -1);
    auto* third = this->mKind.add(manager, -1);
    ASSERT_NE(third, nullptr);
    const std::string written = kytest::jsonOf(manager);
    rapidjson::Document document = kytest::parsed(written);
    ASSERT_TRUE(document[TypeParam::kListKey].IsArray());
    ASSERT_EQ(document[TypeParam::kListKey].Size(), 2u);
    rapidjson::Document broken = kytest::parsed(this->mKind.brokenElement());
    // A rapidjson value must live in its document's allocator, hence the deep copy out of `broken`
    // before it joins the list.
    rapidjson::Value copy(broken, document.GetAllocator());
    auto& list = document[TypeParam::kListKey];
    // Gives first, third, broken. The swap then puts the broken element in the middle, where a
    // reader that stopped at it would lose the third.
    list.PushBack(copy, document.GetAllocator());
    // first, broken, third
    list[1].Swap(list[2]);

    // A second track has a manager of its own, still empty, so what it lists afterwards came from
    // the JSON.
    KYRenderTrackImpl* other = kytest::windowedTrack(*this->mProject, 1.0, 0.0, 10.0);
    auto& read = *TypeParam::manager(other);
    read.fromJson(document);
    std::vector<typename TypeParam::Effect*> listed;
    read.effects(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->uuid(), first->uuid());
    EXPECT_EQ(listed[1]->uuid(), third->uuid());
    // Equal text shows that the ids and values survive the round trip and that the skipped element
    // leaves no trace.
    EXPECT_EQ(kytest::jsonOf(read), written);

    // A list key that is missing or not an array adds nothing.
    for (const char* json : {R"({})", R"({"gens":{},"filters":3})", R"([])"}) {
        // The two effects read earlier must stay: a document without a usable list does not clear
        // the manager.
        read.fromJson(kytest::parsed(json));
        EXPECT_EQ(read.effectCount(), 2u) << json;
    }
}

TYPED_TEST(ManagerContract, ACopiedTrackCopiesTheListInOrderUnderNewIds) {
    auto& manager = this->manager();
    auto* first = this->mKind.add(manager, -1);
    auto* second = this->mKind.add(manager, -1);
    ASSERT_NE(second, nullptr);
    // The copies get new ids, so the differing durations are what identifies each one and shows
    // the order.
    first->setDuration(1.0);
    second->setDuration(2.0);
    KYRenderTrackImpl* other = kytest::windowedTrack(*this->mProject, 1.0, 0.0, 10.0);
    // A local manager beside the one `other` already has, destroyed before the fixture's project.
    typename TypeParam::Manager copy(other, manager);
    std::vector<typename TypeParam::Effect*> listed;
    copy.effects(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_NE(listed[0]->uuid(), first->uuid());
    EXPECT_DOUBLE_EQ(listed[0]->duration(), 1.0);
    EXPECT_DOUBLE_EQ(listed[1]->duration(), 2.0);
    EXPECT_EQ(listed[0]->track(), other);
}
