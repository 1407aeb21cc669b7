/*
 * Loads a JSON data file into a document and looks up members without asserting on a wrong type. A
 * failed read or parse is logged and leaves the document null.
 */
#include "Render/Graph/JsonAssetFile.h"

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/JsonReader.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

bool readJsonAssetFile(const std::string& path, rapidjson::Document& document) {
    document.SetNull();
    AssetFileReader reader(isEncryptedAssetFile(path) ? AssetFileReader::kScrambled
                                                      : AssetFileReader::kPlain);
    if (!reader.read(path)) {
        logWarn("Can not read data file %s", path.c_str());
        return false;
    }
    // The scrambled form keeps trailing bytes after the document; size()
    // is the document's own length in both forms.
    const size_t length = static_cast<size_t>(reader.size());
    if (!parseJsonDocument(document, reader.content().c_str(),
                           length <= reader.content().size() ? length : reader.content().size())) {
        // A parse can also be refused without a rapidjson error, and then there is no code or
        // offset to log.
        if (document.HasParseError()) {
            logWarn("Data file %s is not valid JSON (error %d at offset %zu)", path.c_str(),
                    static_cast<int>(document.GetParseError()), document.GetErrorOffset());
        } else {
            logWarn("Data file %s is not read", path.c_str());
        }
        // Drops whatever a failed parse left behind.
        document.SetNull();
        return false;
    }
    return true;
}

// The pointer refers into value and lasts only as long as that member does.
const rapidjson::Value* jsonMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return nullptr;
    const auto it = value.FindMember(name);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

}  // namespace KYVideoEngine::Core
