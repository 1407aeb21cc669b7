/*
 * Runs ffprobe through the shell, parses the JSON it prints and copies the wanted fields into
 * plain members. All the work happens in the constructor; the accessors just read what it stored.
 * A missing program, an unreadable file and unusable output all end the same way, with ok() false
 * and the members at their defaults.
 */
#include "tests/support/FFProbe.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>

namespace kytest {
namespace {

// Inside single quotes the shell takes every character literally except the quote itself. That one
// is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Returns whatever the command wrote to its standard output. The exit status is dropped, so a
// failure shows up as empty or incomplete text that the caller has to detect.
std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

std::string text(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// Accepts a JSON integer or a string of digits, so 2 and "48000" both work. The fallback covers a
// missing member or another type; a string without leading digits gives 0 instead.
int64_t number(const rapidjson::Value& object, const char* key, int64_t fallback) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (it->value.IsString()) return std::strtoll(it->value.GetString(), nullptr, 10);
    return fallback;
}

// Takes numbers and numeric strings alike, such as "2.000000". A result of 0 can mean zero or
// absent.
double decimal(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsNumber()) return it->value.GetDouble();
    if (it->value.IsString()) return std::strtod(it->value.GetString(), nullptr);
    return 0;
}

}  // namespace

FFProbe::FFProbe(const std::string& path) {
    const std::string json =
        runCommand("ffprobe -v error -count_frames -show_streams -show_format -of json " + shellQuoted(path) +
                   " 2>/dev/null");
    rapidjson::Document document;
    // Empty output counts as a parse error, so a command that printed nothing leaves here too.
    document.Parse(json.c_str());
    if (document.HasParseError() || !document.IsObject()) return;
    auto format = document.FindMember("format");
    auto streams = document.FindMember("streams");
    if (format == document.MemberEnd() || !format->value.IsObject()) return;
    if (streams == document.MemberEnd() || !streams->value.IsArray()) return;
    mFormatName = text(format->value, "format_name");
    mDuration = decimal(format->value, "duration");
    mStartTime = decimal(format->value, "start_time");
    for (const auto& entry : streams->value.GetArray()) {
        if (!entry.IsObject()) continue;
        Stream stream;
        stream.codecType = text(entry, "codec_type");
        stream.codecName = text(entry, "codec_name");
        stream.profile = text(entry, "profile");
        stream.pixelFormat = text(entry, "pix_fmt");
        stream.sampleFormat = text(entry, "sample_fmt");
        stream.frameRate = text(entry, "r_frame_rate");
        stream.width = static_cast<int>(number(entry, "width", 0));
        stream.height = static_cast<int>(number(entry, "height", 0));
        stream.sampleRate = static_cast<int>(number(entry, "sample_rate", 0));
        stream.channels = static_cast<int>(number(entry, "channels", 0));
        // The -1 keeps "no count reported" apart from a stream with zero decoded frames.
        stream.frames = number(entry, "nb_read_frames", -1);
        stream.duration = decimal(entry, "duration");
        stream.startTime = decimal(entry, "start_time");
        mStreams.push_back(stream);
    }
    // Set last, once both sections were found. An empty stream array still counts as success.
    mOk = true;
}

// The pointer leads into mStreams, so it must not be used after this FFProbe is destroyed or
// assigned to.
const FFProbe::Stream* FFProbe::first(const std::string& codecType) const {
    for (const auto& stream : mStreams) {
        if (stream.codecType == codecType) return &stream;
    }
    return nullptr;
}

}  // namespace kytest
