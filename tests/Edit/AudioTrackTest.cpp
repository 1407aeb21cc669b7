// Audio tracks of a project with sound, the audio manager that mixes them
// and the audio file package, over generated WAV files (no GL): the track's
// time arithmetic, when it sounds, its JSON form, the blocks the manager
// hands out, what it pushes into the engine, and placement in a child.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioTrackManager.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MixReading.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::audioFixture;
using KYVideoEngine::Audio::AudioTrack;
using KYVideoEngine::Audio::AudioTrackManager;
using KYVideoEngine::Audio::AudioTrackSettings;

namespace {

// Frames in one read. At 44100 Hz a block lasts about 23 ms, so 130 blocks cover just over 3 s.
constexpr int kBlock = 1024;
// The level of lavfi's sine source.
constexpr float kSineLevel = 0.125f;

// Mono, 44100 Hz and two seconds long, as the package test below confirms. Many expected durations
// here come from those two seconds.
KYZUResource monoSine() {
    return KYZUResource(KYZUResourceTypeAudioFile, audioFixture("audio_mono441.wav"));
}

// A media sequence of two one-second files, at 0.25 and at -0.5.
std::string twoLevelsText() {
    return R"({"width":16,"height":16,"fps":25,"list":[{"duration":1,"path":")" +
           audioFixture("audio_quarter1s.wav") + R"("},{"duration":1,"path":")" +
           audioFixture("audio_minushalf1s.wav") + R"("}]})";
}

// The JSON text itself is passed where a file resource has its path. It is also what a track over
// it later writes as its "pack".
KYZUResource twoLevels() {
    return KYZUResource(KYZUResourceTypeMediaFile, twoLevelsText());
}

std::string jsonOf(KYAudioTrackImpl& track) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    track.toJson(writer);
    return buffer.GetString();
}

// Member names of a JSON object, in order.
std::vector<std::string> keysOf(const std::string& json) {
    rapidjson::Document document;
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, json));
    std::vector<std::string> keys;
    // rapidjson walks the members in the order they were parsed, so the result can be compared
    // with an exact key order.
    for (const auto& member : document.GetObject()) keys.emplace_back(member.name.GetString());
    return keys;
}

// A project of 64x36 at 25 fps with sound, 20 s long, that has not drawn.
class AudioProject : public ::testing::Test {
protected:
    // The 20 s are set before a track exists and leave room for the latest sound placed in this
    // project, which ends at 11.5 s.
    AudioProject() : manager(KYZUOptions(64, 36, 25), false, 0, -1) { manager.setDuration(20.0); }

    // A duration of 0 takes the length of the material. The error starts as a failure code, so
    // finding KYZU_ERROR_NONE afterwards proves that the call wrote it on success too.
    KYAudioTrackImpl* create(const KYZUResource& resource, double duration = 0.0) {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUAudioTrack* made = manager.createAudioTrack(resource, duration, &error);
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        return dynamic_cast<KYAudioTrackImpl*>(made);
    }
    KYAudioManagerImpl& bridge() { return *manager.internal()->audioManagerImpl(true); }
    // Reads from the start of the timeline, as a host does after a seek.
    float peakFromStart(int blocks) {
        KYZUAudioManager& audio = *manager.audioManager();
        audio.prepare(kBlock);
        // The seek puts the reading position back to 0, so repeated calls within one test hear the
        // same stretch of the timeline.
        audio.setCurrentTime(0.0);
        return kytest::peakOf(kytest::readLeft(audio, blocks));
    }

    // gtest builds a new fixture for each test, so tracks, groups and ids never carry over from
    // one test to the next.
    KYZUEditManager manager;
};

// An engine that counts the changes pushed into it.
class CountingEngine : public AudioTrackManager {
public:
    int changes = 0;

protected:
    // Only counts. The base class's own handling of a change is not called.
    void onTrackChanged(AudioTrack* /*track*/) override { ++changes; }
};

}  // namespace

TEST(AudioFilePackage, ProbesTheFileAndItsResourceObjectRoundTrips) {
    const KYZUResource sine = monoSine();
    ASSERT_TRUE(sine.isValid());
    EXPECT_EQ(sine.resourceType(), KYZUResourceTypeAudioFile);
    EXPECT_EQ(sine.fileType(), KYZUFileTypeAudio);
    EXPECT_DOUBLE_EQ(sine.sampleRate(), 44100.0);
    EXPECT_EQ(sine.channels(), 1u);
    EXPECT_NEAR(sine.duration(), 2.0, 1e-6);
    EXPECT_EQ(sine.description(), "audio_mono441.wav");
    EXPECT_EQ(sine.resourcePath(), audioFixture("audio_mono441.wav"));

    kytest::TempDir dir;
    // The first path names a file that exists and holds no audio, the second a file that was never
    // written. Both leave an invalid resource with an empty path but the requested type.
    for (const std::string& path :
         {dir.write("noise.wav", "RIFF but not audio at all"), dir.file("none.wav")}) {
        const KYZUResource unreadable(KYZUResourceTypeAudioFile, path);
        EXPECT_FALSE(unreadable.isValid()) << path;
        EXPECT_EQ(unreadable.resourcePath(), "") << path;
        EXPECT_EQ(unreadable.resourceType(), KYZUResourceTypeAudioFile) << path;
    }

    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    // The resource goes through its JSON object and back, so the type, path and duration have to
    // survive without the original resource at hand.
    KYPackage::toJson(sine, writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));
    const KYZUResource back = KYPackage::resourceFromJson(document, nullptr);
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.resourceType(), KYZUResourceTypeAudioFile);
    EXPECT_EQ(back.resourcePath(), sine.resourcePath());
    EXPECT_DOUBLE_EQ(back.duration(), sine.duration());
}

// Four refusals, each with its own error code: sound switched off in the project, an unusable
// file, a resource of a kind that has no sound, and a file that stopped being audio after it was
// probed.
TEST_F(AudioProject, CreationReportsWhatItRefuses) {
    kytest::TempDir dir;
    // Valid when probed, undecodable when the track is made.
    const std::string turned = dir.file("turned.wav");
    std::filesystem::copy_file(audioFixture("audio_mono441.wav"), turned);
    // Validity is settled when the resource is made. Overwriting the file afterwards does not
    // change it, so the track's creation is what meets the bad content and answers
    // KYZU_ERROR_INVALID_ARGUMENT, not KYZU_ERROR_INVALID_RESOURCE.
    const KYZUResource later(KYZUResourceTypeAudioFile, turned);
    ASSERT_TRUE(later.isValid());
    dir.write("turned.wav", "no longer audio");

    KYZUOptions silentOptions(64, 36, 25);
    // Has to come before the manager is built, which takes its options in the constructor.
    silentOptions.setEnableAudio(false);
    KYZUEditManager silent(silentOptions, false, 0, -1);
    const KYZUResource still(KYZUResourceTypeMediaFile, audioFixture("edit_still.png"));
    ASSERT_TRUE(still.isValid());
    struct Case {
        KYZUEditManager* project;
        KYZUResource resource;
        KYZU_ERROR_CODE error;
    };
    const Case cases[] = {
        {&silent, monoSine(), KYZU_ERROR_AUDIO_DISABLED},
        {&manager, KYZUResource(KYZUResourceTypeAudioFile, dir.file("none.wav")),
         KYZU_ERROR_INVALID_RESOURCE},
        {&manager, still, KYZU_ERROR_RESOURCE_TYPE},
        {&manager, later, KYZU_ERROR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        // Starts as success, so a refusal that forgot to set the code would be noticed.
        KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
        EXPECT_EQ(c.project->createAudioTrack(c.resource, 1.0, &error), nullptr) << c.error;
        EXPECT_EQ(error, c.error);
    }
    // A refused creation must leave nothing behind: no track in the project, none in the bridge
    // and none in the engine.
    EXPECT_TRUE(manager.tracks().empty());
    EXPECT_TRUE(bridge().audioTracks().empty());
    EXPECT_EQ(bridge().engine()->trackCount(), 0);
}

// Speed shortens both the track and its material: 10 s at speed 2 last 5 s, and the 2 s file lasts
// 1 s, while the start stays at 3. The start time is the source start plus the offset, so changing
// one of them moves the others in step and leaves the duration alone.
TEST_F(AudioProject, TimesFollowTheMaterialAndTheSpeed) {
    KYAudioTrackImpl* whole = create(monoSine());
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->duration(), 2.0, 1e-6);
    EXPECT_NEAR(whole->resourceDuration(), 2.0, 1e-6);
    EXPECT_EQ(whole->type(), KYZUTrackTypeAudio);
    EXPECT_EQ(manager.track(whole->uuid()), whole);

    KYAudioTrackImpl* ten = create(monoSine(), 10.0);
    ten->setStartTime(3.0);
    ten->setSpeed(2.0f);
    EXPECT_NEAR(ten->duration(), 5.0, 1e-6);
    EXPECT_NEAR(ten->startTime(), 3.0, 1e-6);
    EXPECT_NEAR(ten->resourceDuration(), 1.0, 1e-6);
    // A speed of zero or below is ignored, and the last good value stays in force.
    for (const float refused : {0.0f, -1.0f}) {
        ten->setSpeed(refused);
        EXPECT_FLOAT_EQ(ten->speed(), 2.0f);
    }

    KYAudioTrackImpl* moved = create(monoSine(), 1.5);
    moved->setOffset(0.25);
    // Start becomes 4.0 + 0.25 = 4.25. Setting the start to 7 below works the other way round: the
    // offset is kept and the source start becomes 6.75.
    moved->setSourceStart(4.0);
    EXPECT_NEAR(moved->startTime(), 4.25, 1e-6);
    EXPECT_NEAR(moved->offset(), 0.25, 1e-6);
    EXPECT_NEAR(moved->duration(), 1.5, 1e-6);
    moved->setStartTime(7.0);
    EXPECT_NEAR(moved->sourceStart(), 6.75, 1e-6);
    EXPECT_NEAR(moved->offset(), 0.25, 1e-6);
    EXPECT_NEAR(moved->duration(), 1.5, 1e-6);
    // The window holds its start and not its end, within a microsecond.
    EXPECT_TRUE(moved->containsTime(7.0 - 5e-7));
    EXPECT_FALSE(moved->containsTime(8.5 - 5e-7));
    EXPECT_FALSE(moved->containsTime(6.99));
}

// Setters compare the new value with the current one and ignore a difference under a millionth, so
// a host that sets the same value again does not cause another push into the engine.
TEST_F(AudioProject, AChangeWithinAMillionthMarksNothing) {
    KYAudioTrackImpl* track = create(monoSine());
    struct Setter {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(KYAudioTrackImpl&, double);
        double current;
    };
    // These three calls bring the track to the values the table lists as current. Volume, pitch
    // and duration are already at theirs from creation.
    track->setFadeIn(0.5);
    track->setFadeOut(0.5);
    track->setStartTime(1.0);
    const Setter setters[] = {
        {"fade in", [](KYAudioTrackImpl& t, double v) { t.setFadeIn(v); }, 0.5},
        {"fade out", [](KYAudioTrackImpl& t, double v) { t.setFadeOut(v); }, 0.5},
        {"volume", [](KYAudioTrackImpl& t, double v) { t.setVolume(float(v)); }, 1.0},
        {"pitch", [](KYAudioTrackImpl& t, double v) { t.setPitch(float(v)); }, 1.0},
        {"start", [](KYAudioTrackImpl& t, double v) { t.setStartTime(v); }, 1.0},
        {"duration", [](KYAudioTrackImpl& t, double v) { t.setDuration(v); }, 2.0},
    };
    for (const Setter& s : setters) {
        // Syncing pushes the track and clears its mark. It runs for each row because restoring the
        // value at the end of the row before marks the track again.
        bridge().syncTracks();
        ASSERT_FALSE(track->isDirty()) << s.name;
        s.set(*track, s.current + 4e-7);
        EXPECT_FALSE(track->isDirty()) << s.name;
        s.set(*track, s.current + 0.01);
        EXPECT_TRUE(track->isDirty()) << s.name;
        // Puts the value back, so the following rows start from the settings in the table.
        s.set(*track, s.current);
    }
}

// Being in a group and being enabled are both needed, and neither is enough alone. The cases run
// on one track in turn, so they also check that sound comes and goes again as the state changes.
TEST_F(AudioProject, ATrackSoundsOnlyInAGroupAndWhenEnabled) {
    KYAudioTrackImpl* track = create(monoSine());
    KYZUTrackGroup* group = manager.addGroupAtIndex(-1);
    struct Case {
        bool grouped;
        bool enabled;
    };
    for (const Case& c : {Case{false, true}, Case{true, true}, Case{true, false}, Case{false, false}}) {
        if (c.grouped) {
            group->addTrack(track, 0.0);
        } else {
            // In the first case the track is in no group yet, so removing a track the group does
            // not hold must do no harm.
            group->removeTrack(track->uuid());
        }
        track->setEnabled(c.enabled);
        // Eight blocks are 8192 frames, about 0.19 s. That is some 80 cycles of the 441 Hz tone,
        // enough for the peak to reach its full level.
        const float peak = peakFromStart(8);
        if (c.grouped && c.enabled) {
            EXPECT_GT(peak, 0.9f * kSineLevel);
        } else {
            // Exact zero is expected: a track that does not sound adds nothing at all to the mix.
            EXPECT_EQ(peak, 0.0f) << c.grouped << c.enabled;
        }
    }
}

// A clone gets a new id and no group but keeps the settings and the composite. It is known to the
// bridge and the engine at once, so the engine counts two tracks while only one is in a group.
TEST_F(AudioProject, CopiesJoinTheMixAndDeletedTracksLeaveIt) {
    KYAudioTrackImpl* track = create(monoSine(), 1.5);
    track->setVolume(0.5f);
    track->setStartTime(2.0);
    manager.addGroupAtIndex(-1)->addTrack(track, 2.0);
    auto* copy = dynamic_cast<KYAudioTrackImpl*>(manager.cloneTrack(track->uuid()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->uuid(), track->uuid());
    EXPECT_EQ(copy->groupId(), "");
    EXPECT_EQ(copy->composite(), track->composite());
    EXPECT_FLOAT_EQ(copy->volume(), 0.5f);
    EXPECT_NEAR(copy->startTime(), 2.0, 1e-6);
    EXPECT_NEAR(copy->duration(), 1.5, 1e-6);
    EXPECT_EQ(bridge().audioTrack(copy->uuid()), copy);
    EXPECT_EQ(bridge().engine()->trackCount(), 2);

    // The composite's length moves its sound's end: pushed again.
    bridge().syncTracks();
    // The sync just before cleared the mark, so the mark found next can only come from the new
    // composite length.
    manager.setDuration(10.0);
    EXPECT_TRUE(track->isDirty());

    // The id is copied out first, because the clone no longer exists once it is deleted and the
    // lookups after that still need its id.
    const std::string copyId = copy->uuid();
    manager.deleteTrack(copyId);
    EXPECT_EQ(manager.track(copyId), nullptr);
    EXPECT_EQ(bridge().audioTrack(copyId), nullptr);
    EXPECT_EQ(bridge().audioTrack(track->uuid()), track);
    EXPECT_EQ(bridge().engine()->trackCount(), 1);
}

// Writes a track with settings away from their defaults, reads it back and compares the two. It
// also covers what happens to ids, and how missing, extra and mistyped members are read.
TEST_F(AudioProject, JsonWritesItsKeysInOrderAndReadsEveryValueBack) {
    KYAudioTrackImpl* written = create(monoSine(), 1.5);
    written->setOffset(0.25);
    written->setStartTime(3.0);
    written->setSpeed(1.5f);
    written->setVolume(0.5f);
    written->setFadeIn(0.2);
    written->setFadeOut(0.3);
    written->setPitch(1.25f);
    written->setLoop(true);
    written->setEnabled(false);
    const std::string json = jsonOf(*written);
    // The order is part of the stored form, so a key that is added, dropped or moved fails here.
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"type", "pack", "id", "enable", "start", "offset", "dur", "vol",
                                        "fade_in", "fade_out", "speed", "pitch", "loop"}))
        << json;

    // Read back as a project is: the written track has gone.
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, json));
    // The clone preserves the written values for the comparison further down, since the written
    // track itself has to go. It belongs to this unique_ptr and not to the project.
    std::unique_ptr<KYAudioTrackImpl> track(
        manager.internal()->audioManagerImpl(false)->cloneAudioTrack(manager.internal(), *written, nullptr));
    const std::string id = written->uuid();
    // Frees the stored id. While a track still holds it, one read from the text gets a new id
    // instead, as the second reading below shows.
    manager.deleteTrack(id);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    std::unique_ptr<KYAudioTrackImpl> back(
        bridge().createAudioTrackFromJson(manager.internal(), document, &error));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    EXPECT_EQ(back->uuid(), id);
    // A second reading of the same text does not take the id twice.
    std::unique_ptr<KYAudioTrackImpl> twice(
        bridge().createAudioTrackFromJson(manager.internal(), document, &error));
    ASSERT_NE(twice, nullptr);
    EXPECT_NE(twice->uuid(), id);
    EXPECT_EQ(bridge().audioTrack(id), back.get());
    // Takes the track out of the bridge while it still exists. The unique_ptr only destroys the
    // object, so the bridge must have let go of it first.
    bridge().removeTrack(twice->uuid());
    // Only the mix loses this track. The object lives on in its unique_ptr, and its values are
    // still read for the comparison below.
    bridge().removeTrack(track->uuid());
    EXPECT_EQ(back->resource().resourcePath(), track->resource().resourcePath());
    for (const auto& [name, read] : std::vector<std::pair<const char*, double (*)(KYAudioTrackImpl&)>>{
             {"start", [](KYAudioTrackImpl& t) { return t.startTime(); }},
             {"source start", [](KYAudioTrackImpl& t) { return t.sourceStart(); }},
             {"offset", [](KYAudioTrackImpl& t) { return t.offset(); }},
             {"duration", [](KYAudioTrackImpl& t) { return t.duration(); }},
             {"speed", [](KYAudioTrackImpl& t) { return double(t.speed()); }},
             {"volume", [](KYAudioTrackImpl& t) { return double(t.volume()); }},
             {"fade in", [](KYAudioTrackImpl& t) { return t.fadeIn(); }},
             {"fade out", [](KYAudioTrackImpl& t) { return t.fadeOut(); }},
             {"pitch", [](KYAudioTrackImpl& t) { return double(t.pitch()); }},
         }) {
        EXPECT_NEAR(read(*back), read(*track), 1e-5) << name;
    }
    EXPECT_TRUE(back->isLoop());
    EXPECT_FALSE(back->isEnabled());
    // Read back, it is silent until a group takes it.
    EXPECT_FALSE(back->audioTrackData().mEnabled);
    bridge().removeTrack(back->uuid());

    // "type" is not read; the later of "enable" and "c_enable" wins.
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(
        document, R"({"type":7,"pack":")" + monoSine().resourcePath() +
                      R"(","enable":false,"c_enable":true,"dur":1,"vol":"loud"})"));
    // The new track is made before reset destroys the one held until now, which was already taken
    // out of the bridge above.
    back.reset(bridge().createAudioTrackFromJson(manager.internal(), document, &error));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEnabled());
    // The text "loud" is no number, so the volume stays at its default of 1 and the rest of the
    // track is still read.
    EXPECT_FLOAT_EQ(back->volume(), 1.0f);
    // "c_enable" is understood when reading but is never written back.
    EXPECT_EQ(jsonOf(*back).find("c_enable"), std::string::npos);
    bridge().removeTrack(back->uuid());
}

// A stored track whose file is away is kept over its stored path; one whose
// file is there and is no sound is not made. Either way the engine's line
// about it names the stored file: no reader opens the empty path an
// unusable file leaves.
TEST_F(AudioProject, AStoredTrackWhoseFileIsAwayIsKeptAndOneThatIsNoSoundIsLeftOut) {
    kytest::TempDir dir;
    const std::string noise = dir.file("noise.m4a");
    // 4000 bytes that exist on disk and do not decode as audio, unlike the other case, whose
    // relative path leads to no file.
    std::ofstream(noise, std::ios::binary) << std::string(4000, 'Z');
    struct Case {
        std::string pack;
        bool kept;
    };
    for (const Case& c : {Case{"music/gone.m4a", true}, Case{noise, false}}) {
        rapidjson::Document document;
        ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(
            document, R"({"type":3,"pack":")" + c.pack + R"(","id":"song","start":0,"dur":2})"));
        kytest::LogCapture log;
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        std::unique_ptr<KYAudioTrackImpl> back(
            bridge().createAudioTrackFromJson(manager.internal(), document, &error));
        EXPECT_EQ(back != nullptr, c.kept) << c.pack;
        EXPECT_EQ(error, c.kept ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE) << c.pack;
        // The path is looked for inside its quotes, so the check below can tell a message about an
        // empty path, which would show as two quotes in a row.
        EXPECT_TRUE(log.contains("'" + c.pack + "'")) << c.pack;
        EXPECT_FALSE(log.contains("''")) << c.pack;
        // The file that is no sound gives no track, so nothing is left to check.
        if (!back) continue;
        // The track is valid although its resource is not: the two are judged separately, which is
        // what lets a song that is away stay in the project.
        EXPECT_TRUE(back->isValid());
        EXPECT_FALSE(back->resource().isValid()) << "nothing is known of the file but its path";
        EXPECT_EQ(back->resource().resourcePath(), c.pack);
        // With no file to probe, the length comes from the stored "dur".
        EXPECT_NEAR(back->duration(), 2.0, 1e-6);
        bridge().removeTrack(back->uuid());
    }
}

// A host's stored project whose song is away when it is read: the track is
// kept and the project is written back as it was read; silent while the file
// is away, it sounds at its place once the file is back, with no call of the
// host's, at the file's own rate or another, and its cause is said once.
TEST_F(AudioProject, AStoredSongAwayIsWrittenBackAsReadAndSoundsOnceItsFileIsBack) {
    struct Case {
        const char* fixture;
        double tone;
    } cases[] = {
        {"audio_mono441.wav", 441.0},
        {"audio_bench_48000.wav", 440.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        kytest::TempDir dir;
        // A link stands for the file: taken away and put back without a copy.
        const std::string song = dir.file(std::string("song ") + c.fixture);
        // Removing the link further down takes away only the name, so the shared fixture stays in
        // place for the other tests.
        std::filesystem::create_symlink(audioFixture(c.fixture), song);
        KYZUEditManager stored(KYZUOptions(64, 36, 25), false, 0, -1);
        stored.setDuration(4.0);
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUAudioTrack* track =
            stored.createAudioTrack(KYZUResource(KYZUResourceTypeAudioFile, song), 1.0, &error);
        ASSERT_NE(track, nullptr);
        track->setOffset(0.25);
        track->setStartTime(1.0);
        track->setVolume(0.8f);
        track->setFadeIn(0.05);
        track->setFadeOut(0.05);
        stored.addGroupAtIndex(-1)->addTrack(track, 1.0);
        // Taken while the song is still there, so it is the reference for what the project must
        // look like when it is read and written without the song.
        const std::string json = stored.internal()->projectJson();
        std::filesystem::remove(song);

        // Capturing starts before the project is read, since the message about the missing song
        // comes during the reading.
        kytest::LogCapture log;
        KYZUEditManager host(KYZUOptions(64, 36, 25), json, false, 0, -1);
        // The count after loading is the baseline. It must not grow over the 130 reads that
        // follow.
        const size_t said = log.count(song);
        EXPECT_GE(said, 1u);
        ASSERT_NE(host.track(track->uuid()), nullptr);
        EXPECT_EQ(host.internal()->projectJson(), json) << "written back as it was read";
        KYZUAudioManager& audio = *host.audioManager();
        audio.prepare(kBlock);
        audio.setCurrentTime(0.0);
        // The track would sound from 1 to 2 s and 130 blocks reach just past 3 s, so its whole
        // span is read.
        EXPECT_EQ(kytest::peakOf(kytest::readLeft(audio, 130)), 0.0f) << "silent while it is away";
        EXPECT_EQ(log.count(song), said) << "once, not once a read";

        std::filesystem::create_symlink(audioFixture(c.fixture), song);
        // Only the prepare and seek already made while the song was away are repeated. No call
        // tells the track that its file has returned.
        audio.prepare(kBlock);
        audio.setCurrentTime(0.0);
        const std::vector<float> left = kytest::readLeft(audio, 130);
        const auto at = [](double second) { return static_cast<size_t>(second * 44100.0); };
        EXPECT_EQ(kytest::peakOf({left.begin(), left.begin() + at(0.99)}), 0.0f) << "not before its start";
        // The range from 1.1 to 1.9 s stays clear of the 0.05 s fades at both ends. At volume 0.8
        // the tone peaks near 0.8 * 0.125 = 0.1, above the limit of 0.0625.
        EXPECT_GT(kytest::peakOf({left.begin() + at(1.1), left.begin() + at(1.9)}), 0.5f * kSineLevel);
        // The tolerance of 2 per cent is narrow enough to catch a missed rate conversion: 48000
        // frames played at 44100 Hz would lower 440 Hz to about 404.
        EXPECT_NEAR(kytest::toneFrequency(left, at(1.1), at(0.8)), c.tone, c.tone * 0.02);
        EXPECT_EQ(kytest::peakOf({left.begin() + at(2.01), left.end()}), 0.0f) << "not after its end";
    }
}

TEST_F(AudioProject, ASequenceTrackReadsBackAsASequence) {
    const std::string text = twoLevelsText();
    const KYZUResource sequence = twoLevels();
    ASSERT_EQ(sequence.fileType(), KYZUFileTypeSequence);
    KYAudioTrackImpl* track = create(sequence);
    ASSERT_NE(track, nullptr);
    EXPECT_NEAR(track->duration(), 2.0, 1e-6);

    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, jsonOf(*track)));
    // A sequence has no file of its own, so its description goes into "pack" unchanged and reading
    // must recognise it there.
    EXPECT_EQ(std::string(document["pack"].GetString()), text);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    std::unique_ptr<KYAudioTrackImpl> back(
        bridge().createAudioTrackFromJson(manager.internal(), document, &error));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->resource().fileType(), KYZUFileTypeSequence);
    EXPECT_EQ(back->resource().resourceType(), KYZUResourceTypeMediaFile);
    const AudioTrackSettings settings = back->audioTrackData();
    // A fatal check, because the second item is read next and must exist.
    ASSERT_EQ(settings.mSequence.mItems.size(), 2u);
    EXPECT_EQ(settings.mSequence.mItems[1].mPath, audioFixture("audio_minushalf1s.wav"));
    EXPECT_DOUBLE_EQ(settings.mSequence.mItems[1].mDuration, 1.0);
    EXPECT_NEAR(back->duration(), 2.0, 1e-6);
    bridge().removeTrack(back->uuid());
}

TEST_F(AudioProject, BlocksAreMallocedPerChannelAndRefusedAboveIntMax) {
    KYZUAudioManager& audio = *manager.audioManager();
    EXPECT_EQ(audio.channels(), 2);
    EXPECT_DOUBLE_EQ(audio.sampleRate(), 44100.0);
    audio.prepare(2300);
    struct Case {
        size_t frames;
        size_t blocks;
    };
    // Zero frames still give one block per channel and none of them null, so a caller can free
    // what it gets without a special case. One frame above INT_MAX gives an empty list.
    for (const Case& c : {Case{2300, 2}, Case{0, 2}, Case{size_t(INT_MAX) + 1, 0}}) {
        std::vector<float*> blocks = audio.readSamples(c.frames);
        EXPECT_EQ(blocks.size(), c.blocks) << c.frames;
        for (float* block : blocks) {
            ASSERT_NE(block, nullptr);
            // Every float is there to be written (the sanitizers watch).
            std::fill(block, block + c.frames, 0.5f);
            // The caller owns the blocks and they come from malloc, so they must go to free and
            // not to delete.
            std::free(block);
        }
    }
}

TEST_F(AudioProject, ATrackChangedTwiceIsPushedOnceWithItsLatestSettings) {
    auto engine = std::make_unique<CountingEngine>();
    // Ownership of the engine passes to the manager on the next line. This plain pointer remains
    // usable as long as that manager lives.
    CountingEngine* counting = engine.get();
    KYAudioManagerImpl own(manager.internal(), std::move(engine));
    std::unique_ptr<KYAudioTrackImpl> track(
        own.createAudioTrack(manager.internal(), monoSine(), 0.0, nullptr));
    ASSERT_NE(track, nullptr);
    own.prepare(kBlock);
    for (float* block : own.readSamples(0)) std::free(block);  // the first push
    // The creation and the first push may have counted already, so the count starts again from
    // here.
    counting->changes = 0;
    track->setVolume(0.3f);
    track->setVolume(0.6f);
    // The first read pushes both volume changes as one, with the later value. The second read
    // finds nothing changed and must not push again.
    for (int read = 0; read < 2; ++read) {
        for (float* block : own.readSamples(kBlock)) std::free(block);
    }
    EXPECT_EQ(counting->changes, 1);
    EXPECT_FLOAT_EQ(counting->tracks().at(0).mVolume, 0.6f);

    // An id that is not known is ignored, and the track that is there stays.
    own.removeTrack("nope");
    EXPECT_EQ(counting->trackCount(), 1);
    EXPECT_EQ(own.audioTrack(track->uuid()), track.get());
    own.removeTrack(track->uuid());
    EXPECT_EQ(counting->trackCount(), 0);
}

TEST_F(AudioProject, AChildCompositeSoundsWhereItsPlacementPutsIt) {
    auto* child = dynamic_cast<KYCompositeImpl*>(manager.createComposite(25 * 10, nullptr));
    ASSERT_NE(child, nullptr);
    // Two seconds of material: 0.25 for one, then -0.5.
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    auto* track = dynamic_cast<KYAudioTrackImpl*>(child->createAudioTrack(twoLevels(), 0.0, &error));
    ASSERT_NE(track, nullptr);
    track->setStartTime(1.0);
    child->addGroupAtIndex(-1)->addTrack(track, 1.0);
    // Project time is the origin plus child time over speed. The track starts at 1 s in the child,
    // so it is heard at 10 + 1 / 2 = 10.5 s.
    KYCompositePlacement placement;
    placement.origin = 10.0;
    placement.speed = 2.0f;
    child->setPlacement(placement);

    // Heard from 10 + 1/2 s, through its material at twice the speed: the
    // second level comes half a second later, and it ends at 11.5 s.
    KYZUAudioManager& audio = *manager.audioManager();
    audio.prepare(kBlock);
    const double readFrom = 10.4;
    audio.setCurrentTime(readFrom);
    // 56 blocks are 57344 frames, about 1.3 s, so the reading runs from 10.4 to about 11.7 s and
    // takes in silence on both sides of the sound.
    const std::vector<float> left = kytest::readLeft(audio, 56);
    auto at = [&](double second) { return left[size_t((second - readFrom) * 44100.0)]; };
    const auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(first, left.end());
    // The start may be off by one block, about 23 ms, in either direction.
    EXPECT_NEAR(readFrom + double(first - left.begin()) / 44100.0, 10.5, double(kBlock) / 44100.0);
    // The samples are taken in the middle of each level, 10.5 to 11 s and 11 to 11.5 s, away from
    // the edges where the level changes.
    EXPECT_NEAR(at(10.75), 0.25f, 0.02f);
    EXPECT_NEAR(at(11.25), -0.5f, 0.02f);
    EXPECT_EQ(at(11.6), 0.0f);
}
