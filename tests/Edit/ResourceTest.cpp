/*
 * Checks resources made from texture ids, package folders and sequence text, the extra fields they
 * carry, and their form in the project JSON. Construction decides validity: a package folder must
 * name the requested kind, and sequence text must parse with usable values. The JSON tests write
 * through KYPackage::toJson and read through KYPackage::resourceFromJson, with no edit manager at
 * hand. Reading differs from construction in that a resource that cannot be rebuilt comes back as
 * a valid texture 0.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

// The text is copied into the returned string before the buffer goes away.
std::string resourceJson(const KYZUResource& resource) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    KYPackage::toJson(resource, writer);
    return buffer.GetString();
}

KYZUResource readResource(const std::string& json) {
    rapidjson::Document document;
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
    // resource; EXPECT_TRUE records the failure and goes on.
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, json)) << json;
    return KYPackage::resourceFromJson(document, nullptr);
}

}  // namespace

TEST(EditResource, TheDefaultAndTheTextureResource) {
    const KYZUResource none;
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.flip());
    EXPECT_EQ(none.resourceType(), KYZUResourceTypeNone);

    // Texture id 0 counts as valid, so the id cannot be used to tell whether a resource is set.
    const KYZUResource texture(0u, 64, 36, false);
    EXPECT_TRUE(texture.isValid());
    EXPECT_EQ(texture.resourceType(), KYZUResourceTypeTexture);
    EXPECT_EQ(texture.fileType(), KYZUFileTypeNone);
    EXPECT_DOUBLE_EQ(texture.duration(), 3.0);
    EXPECT_EQ(texture.width(), 64);
    EXPECT_FALSE(texture.flip());

    // A composite cannot be named by a path. Unlike the package kinds, which keep the requested
    // type when they fail, this one falls back to the none type.
    const KYZUResource composite(KYZUResourceTypeComposite, "/anything");
    EXPECT_FALSE(composite.isValid());
    EXPECT_EQ(composite.resourceType(), KYZUResourceTypeNone);
    // The cast picks the constructor that takes a composite; a null composite gives an invalid
    // resource.
    EXPECT_FALSE(KYZUResource(static_cast<KYZUComposite*>(nullptr)).isValid());
}

TEST(EditResource, APackageFolderIsValidOnlyAsTheKindItsModTypeNames) {
    kytest::TempDir dir;
    struct Kind {
        KYZUResourceType type;
        int modType;
    };
    // The nine kinds are tried against one another, 81 pairs in all, and only the nine where the
    // requested type matches the folder's mod_type are valid.
    const Kind kinds[] = {
        {KYZUResourceTypeSticker, 66},       {KYZUResourceTypeTextStyle, 7},
        {KYZUResourceTypeTextBubble, 6},     {KYZUResourceTypeTextAnimation, 8},
        {KYZUResourceTypeFilter, 2},         {KYZUResourceTypeTransition, 1},
        {KYZUResourceTypeAnimation, 4},      {KYZUResourceTypeVideoEffect, 3},
        {KYZUResourceTypeTrackAnimation, 5},
    };
    const std::string none = kytest::packageFolder(dir, "none", R"({"main":"m"})");
    for (const Kind& kind : kinds) {
        const std::string folder = kytest::packageFolder(dir, "kind" + std::to_string(kind.modType),
                                                         kytest::packageConfig(kind.modType));
        for (const Kind& other : kinds) {
            const KYZUResource resource(other.type, folder);
            EXPECT_EQ(resource.isValid(), other.type == kind.type)
                << "mod_type " << kind.modType << " as " << other.type;
            // A mismatch makes the resource invalid but does not change its type.
            EXPECT_EQ(resource.resourceType(), other.type);
        }
        EXPECT_FALSE(KYZUResource(kind.type, none).isValid()) << "no mod_type as " << kind.type;
        EXPECT_FALSE(KYZUResource(kind.type, dir.file("missing")).isValid());
    }
    // The texture type, the none type and unknown types are never valid from a path.
    const std::string sticker = dir.file("kind66");
    // The folder is a valid sticker, so only the requested type can be the reason for the failure.
    for (int type : {0, 1, 14, -3})
        EXPECT_FALSE(KYZUResource(static_cast<KYZUResourceType>(type), sticker).isValid());

    // The folder was written by the loop above. Its main composition runs 50 frames at 25 fps,
    // which gives the 2 seconds below.
    const KYZUResource filter(KYZUResourceTypeFilter, dir.file("kind2"));
    EXPECT_EQ(filter.fileType(), KYZUFileTypePackage);
    EXPECT_EQ(filter.width(), 320);
    EXPECT_EQ(filter.height(), 240);
    EXPECT_DOUBLE_EQ(filter.duration(), 2.0);
    EXPECT_EQ(filter.description(), "Warm");
    EXPECT_EQ(filter.packageUUid(), "pkg-1");
    EXPECT_EQ(filter.resourcePath(), dir.file("kind2"));
}

TEST(EditResource, SequenceTextIsProbedWithoutOpeningItsItems) {
    const std::string sequence =
        R"({"width":640,"height":360,"fps":25,"list":[{"duration":2,"path":"/nowhere/item.mp4"}]})";
    // The item's path does not exist, yet the resource is valid, so a missing clip does not show
    // at this point. The item's duration of 2 at 25 fps is reported as 2.0, so it counts seconds
    // and not frames.
    const KYZUResource media(KYZUResourceTypeMediaFile, sequence);
    EXPECT_TRUE(media.isValid());
    EXPECT_EQ(media.fileType(), KYZUFileTypeSequence);
    EXPECT_EQ(media.width(), 640);
    EXPECT_EQ(media.height(), 360);
    EXPECT_DOUBLE_EQ(media.duration(), 2.0);

    // A brace at either end is enough to be taken as a sequence: "{bad" only begins with one and
    // the third text only ends with one. An empty list or a width given as a string fails as well.
    // The file type stays sequence in all four cases, but the size is 0.
    const char* invalid[] = {
        "{bad",
        R"({"width":640,"height":360,"fps":25,"list":[]})",
        R"(["width", 640]})",
        R"({"width":"640","height":360,"fps":25,"list":[{"duration":2,"path":"/nowhere/item.mp4"}]})",
    };
    for (const char* text : invalid) {
        const KYZUResource bad(KYZUResourceTypeMediaFile, text);
        EXPECT_FALSE(bad.isValid()) << text;
        EXPECT_EQ(bad.fileType(), KYZUFileTypeSequence) << text;
        EXPECT_EQ(bad.width(), 0) << text;
    }
    // A file name ending in '}' is taken as sequence text, never opened.
    kytest::TempDir dir;
    const std::string odd = dir.write("clip}", "not a video");
    EXPECT_EQ(KYZUResource(KYZUResourceTypeMediaFile, odd).fileType(), KYZUFileTypeSequence);
}

TEST(EditResource, ExtraFieldsBelongToEachCopy) {
    KYZUResource resource(0u, 4, 4, true);
    EXPECT_TRUE(resource.getField("absent").isNull());
    // Removing a field that is not there has no effect.
    resource.removeField("absent");
    resource.setField("k", KYZUVariant(5));
    resource.setField("k", KYZUVariant(6));
    // The copy has fields of its own: setting "k" to 7 in it leaves the 6 in the original, and
    // "more" appears only in the copy.
    KYZUResource copy = resource;
    copy.setField("k", KYZUVariant(7));
    copy.setField("more", KYZUVariant("x"));
    EXPECT_EQ(resource.getField("k").getInt(), 6);
    EXPECT_EQ(resource.fields().size(), 1u);
    EXPECT_EQ(copy.fields().size(), 2u);
    // Clearing the fields does not touch the texture or its validity.
    copy.clearFields();
    EXPECT_TRUE(copy.fields().empty());
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(copy.textureId(), 0u);
}

TEST(EditResourceJson, WritesTheResourceObjectInItsKeyOrder) {
    KYZUResource texture(7u, 64, 36, true);
    // The fields are set as "b" then "a" but written in key order, so the text does not depend on
    // the order of the calls. Each value is a JSON text inside a string, hence the escaped quotes.
    texture.setField("b", KYZUVariant(true));
    texture.setField("a", KYZUVariant(2));
    EXPECT_EQ(resourceJson(texture),
              R"({"type":1,"w":64,"h":36,"tex":7,"flip":true,"ext":{"a":"{\"type\":8,\"value\":2}",)"
              R"("b":"{\"type\":1,\"value\":true}"}})");
    // A media resource writes its path, here the whole sequence text, where a texture writes "tex"
    // and "flip".
    const KYZUResource sequence(KYZUResourceTypeMediaFile,
                                R"({"width":2,"height":2,"fps":1,"list":[{"duration":1}]})");
    EXPECT_EQ(
        resourceJson(sequence),
        R"({"type":4,"w":2,"h":2,"path":"{\"width\":2,\"height\":2,\"fps\":1,\"list\":[{\"duration\":1}]}","ext":{}})");
}

TEST(EditResourceJson, ReadsBackTexturesAndPackages) {
    const KYZUResource texture = readResource(
        R"({"type":1,"w":64,"h":36,"tex":7,"flip":true,"ext":{"a":"{\"type\":8,\"value\":2}","k":5}})");
    EXPECT_TRUE(texture.isValid());
    EXPECT_EQ(texture.textureId(), 7u);
    EXPECT_TRUE(texture.flip());
    EXPECT_EQ(texture.width(), 64);
    // The field "k" holds a bare 5 and not a variant written as text, so it is left out and only
    // "a" remains.
    ASSERT_EQ(texture.fields().size(), 1u);
    EXPECT_TRUE(texture.getField("a").isInt64());

    kytest::TempDir dir;
    const std::string folder = kytest::packageFolder(dir, "filter", kytest::packageConfig(2));
    KYZUResource filter(KYZUResourceTypeFilter, folder);
    filter.setField("strength", KYZUVariant(0.5f));
    // The package is opened again from its stored path, so the folder has to be there still while
    // this runs.
    const KYZUResource back = readResource(resourceJson(filter));
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.resourceType(), KYZUResourceTypeFilter);
    EXPECT_EQ(back.resourcePath(), folder);
    EXPECT_FLOAT_EQ(back.getField("strength").getFloat(), 0.5f);

    const KYZUResource noExt = readResource(R"({"type":1,"w":1,"h":1,"tex":2,"flip":false})");
    EXPECT_TRUE(noExt.fields().empty());
}

TEST(EditResourceJson, WhatCannotBeRebuiltBecomesTextureZeroWithOneWarning) {
    kytest::TempDir dir;
    const std::string folder = kytest::packageFolder(dir, "filter", kytest::packageConfig(2));
    // The text has to be made while the folder exists; removing the folder afterwards leaves a
    // stored path that leads nowhere.
    const std::string json = resourceJson(KYZUResource(KYZUResourceTypeFilter, folder));
    std::filesystem::remove_all(folder);
    // The capture starts just before the read, so the counts below cover that read alone.
    kytest::LogCapture log;
    const KYZUResource gone = readResource(json);
    EXPECT_EQ(log.count("Resource unavailable: type:9, will replace with texture 0"), 1u);
    // The line names the file as it was stored.
    EXPECT_EQ(log.count("texture 0 ('" + folder + "')"), 1u);
    EXPECT_TRUE(gone.isValid());
    EXPECT_EQ(gone.resourceType(), KYZUResourceTypeTexture);
    EXPECT_EQ(gone.textureId(), 0u);
    EXPECT_EQ(gone.width(), 320);
    EXPECT_EQ(gone.height(), 240);
    EXPECT_FALSE(gone.flip());

    // A composite without an edit manager to find it in, a member of the
    // wrong type, and no object at all.
    for (const char* text : {R"({"type":2,"w":5,"h":6,"comp":"c"})", R"({"type":9,"w":5,"h":6,"path":3})",
                             R"({"type":"9","w":"5"})", R"([1])"}) {
        const KYZUResource fallback = readResource(text);
        EXPECT_EQ(fallback.resourceType(), KYZUResourceTypeTexture) << text;
        EXPECT_EQ(fallback.textureId(), 0u) << text;
    }
}
