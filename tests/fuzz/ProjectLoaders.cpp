// Stored projects: a project JSON text read into an edit manager, drawn
// when it is small enough, written back, read again and resized.
#include <string>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYEdit;

namespace {

// The software rasteriser takes long over big compositions and tracks.
constexpr int kMaxDrawnSide = 256;

KYZUOptions fuzzOptions(int width, int height) {
    return KYZUOptions(width, height, 25);
}

// True when the composite and its visual tracks have no side above the limit; 256 itself still
// passes, while 256 by 300 does not. One oversized track is enough to refuse the whole composite.
bool smallTracks(KYCompositeImpl* composite) {
    if (composite->width() > kMaxDrawnSide || composite->height() > kMaxDrawnSide) return false;
    for (const auto& [id, track] : composite->tracks()) {
        // The cast gives null for a track that is not a render track; such a track has no size to
        // weigh and is passed over.
        auto* visual = dynamic_cast<KYRenderTrackImpl*>(track);
        if (visual && (visual->width() > kMaxDrawnSide || visual->height() > kMaxDrawnSide)) return false;
    }
    return true;
}

bool worthDrawing(KYZUEditManager& manager) {
    KYEditManagerInternal* project = manager.internal();
    // The project is itself a composite, so its own size and tracks go through the same test
    // before those of its child composites.
    if (!smallTracks(project)) return false;
    for (const auto& [id, child] : project->composites()) {
        if (!smallTracks(child)) return false;
    }
    return true;
}

void drawSome(KYZUEditManager& manager) {
    // Without a GL context nothing is drawn, but the caller still reads, writes and edits the
    // project. The context is asked first, which spares the walk over the tracks.
    if (!kytest::GLTestEnvironment::context() || !worthDrawing(manager)) return;
    // The seeds last 50 frames at 25 fps, 2 s, so 1.9 is close to their end.
    for (const double seconds : {0.0, 0.5, 1.9}) {
        manager.setCurrentTime(seconds);
        manager.draw();
    }
}

std::string fixture(const char* name) {
    // A path, not the file's content, because the seeds name their media by path inside the JSON.
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A text and an audio track; a texture track with keyframes, crop, mask and
// a speed curve, a still and a clip with speed and freeze in two groups; a
// child composite that a track shows.
std::vector<std::string> projectSeeds() {
    const std::string options = R"("options":{"width":64,"height":36,"fps":25})";
    // Each value is JSON text held in a string, with its quotes escaped, so it takes a second
    // parse after the outer one. The null entry between the maps is deliberate input for the
    // reader to get past.
    const std::string keyframes =
        R"("keyframe":[{"map":[{"time":0,"type":1,"value":"{\"type\":2,\"value\":0.5}"},)"
        R"({"time":900,"type":32,"value":"{\"type\":2,\"value\":1.0}","path":{"close":false,"points":[[0,0],[1,1]]}}]},)"
        R"({"map":[{"time":0,"type":3,"value":"{\"type\":256,\"value\":[64.0,0.0]}"}]},null,)"
        R"({"map":[{"time":400,"type":1,"value":"{\"type\":2,\"value\":90.0}"}]}])";
    // The base object is left open here: the keyframes go in as its last member, and the next
    // piece closes it before media begins.
    const std::string texture =
        R"({"type":0,"base":{"id":"track_t","enable":true,"loop":false,"t_sta":0.0,"t_off":0.0,"t_dur":2.0,)"
        R"("h_flip":true,"v_flip":false,"mat":[32.0,18.0,1.0,1.0,0.0,1.0],)" +
        keyframes +
        R"(},"media":{"play_b":false,"speed":1.0,"pack":{"type":1,"w":16,"h":8,"tex":1,"flip":false},)"
        R"("crop":{"width":8,"height":8,"affine":[1,0,-2,0,1,0]},"mask":{"affine":[1,0,0,1,0,0],"inverse":true,)"
        R"("shape":[{"close":true,"points":[[0,0],[8,0],[8,8],[0,8]]}]}}})";
    // Many base fields of the texture track, such as enable, loop and t_sta, are left out here, so
    // the reader has to do without them.
    const std::string still = R"({"type":0,"base":{"id":"track_s","t_dur":1.5,"mat":[10,10,0.5,0.5,45,0.8]},)"
                              R"("media":{"speed_r":1.0,"speed_c":{"close":false,"points":[[0,0.5],[1,2]]},)"
                              R"("pack":{"type":4,"w":24,"h":16,"path":")" +
                              fixture("fuzz_picture.png") + R"("}}})";
    const std::string clip = R"({"type":0,"base":{"id":"track_c","t_sta":1.0,"t_off":0.1,"t_dur":0.4},)"
                             R"("media":{"play_b":true,"freeze":0.2,"speed":2.0,"pack":{"type":4,"path":")" +
                             fixture("fuzz_clip.mp4") + R"("}}})";
    // The name in comp must equal the child's name below, or the track has no composite to show.
    // The fourth seed carries both.
    const std::string shown =
        R"({"type":0,"base":{"id":"track_k","t_dur":1.0},"media":{"pack":{"type":2,"comp":"kid"}}})";
    // The size is 0 by 0 with follow set. The 25 frames at 25 fps make 1 s, as long as the track
    // that shows it.
    const std::string child =
        R"({"name":"kid","follow":true,"width":0,"height":0,"dur_f":25,"fps":25.0,"tracks":[)" + texture +
        R"(],"groups":[{"id":"kg","tracks":["track_t"]}]})";
    const std::string text =
        R"({"type":2,"base":{"id":"track_x","t_dur":1.0},"text_o":{"t_attr":{"cont":"Hi",)"
        R"("f_color":4294967295,"s_width":2.0,"f_size":12.0,"tracking":50,"s_style":1}}})";
    // Unlike the visual tracks, the sound keeps its id and times at the top level, with no base
    // object.
    const std::string sound =
        R"({"type":3,"pack":")" + fixture("fuzz_clip.mp4") +
        R"(","id":"track_a","enable":true,"start":0.5,"offset":0.1,"dur":0.3,"vol":0.5,)"
        R"("fade_in":0.1,"fade_out":0.1,"speed":1.5,"pitch":1.0,"loop":true})";
    // The groups name tracks by id, so an id changed above must be changed here too. The first
    // seed has no composite member at all, while the second and third have an empty one.
    return {
        "{" + options + R"(,"base":{"dur_f":50,"tracks":[)" + text + "," + sound +
            R"(],"groups":[{"id":"g0","tracks":["track_x","track_a"]}]}})",
        "{" + options + R"(,"composite":[],"base":{"dur_f":50,"tracks":[],"groups":[]}})",
        "{" + options + R"(,"composite":[],"base":{"dur_f":50,"tracks":[)" + texture + "," + still + "," +
            clip +
            R"(],"groups":[{"id":"g0","tracks":["track_t","track_s"]},{"id":"g1","tracks":["track_c"]}]}})",
        "{" + options + R"(,"composite":[)" + child + R"(],"base":{"dur_f":50,"tracks":[)" + shown +
            R"(],"groups":[{"id":"g0","tracks":["track_k"]}]}})",
    };
}

}  // namespace

KY_FUZZ_LOADER(project_json, kytest::FuzzFormat::kJson, 150, projectSeeds)
(const std::string& input, kytest::FuzzScratch&) {
    KYZUEditManager manager(fuzzOptions(64, 36), input, false, 0, -1);
    drawSome(manager);
    // Taken before the resize and the deletions, so the second manager reads the project as loaded
    // and not as edited below.
    const std::string written = manager.internal()->projectJson();
    // Given 0 by 0 where the first manager got 64 by 36, so the call itself brings no usable size
    // beside the written text.
    KYZUEditManager again(fuzzOptions(0, 0), written, false, 0, -1);
    (void)again.internal()->projectJson();
    manager.resetEditSize(32, 18, false);
    drawSome(manager);
    // The ids are copied first, because deleting a track while walking the track map could
    // invalidate the iterator.
    std::vector<std::string> ids;
    for (const auto& entry : manager.tracks()) ids.push_back(entry.first);
    for (const std::string& id : ids) manager.deleteTrack(id);
    // Drawn once more after the deletions, when the groups may have no tracks left.
    drawSome(manager);
}
