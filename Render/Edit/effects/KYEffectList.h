#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

// The effect list of one per-track manager, with the rules every manager
// shares (KYEffectManagerRules.h): it owns its effects, keeps them in
// application order, and holds its mutex for every walk and only for the
// walk, so an effect is built before it is adopted and a chain draws after
// it took its snapshot. A removed effect leaves the list at once and is
// deleted by a task of the next draw (the drawing thread), so a frame that
// still holds it draws it safely. Effect is a kind's implementation class
// (a KYBaseEffectImpl).
template <class Effect>
class KYEffectList {
public:
    KYEffectList() = default;
    // Deletes every effect at once: the owning track goes on the drawing
    // thread.
    ~KYEffectList() {
        for (Effect* effect : mEffects) delete effect;
    }
    KYEffectList(const KYEffectList&) = delete;
    KYEffectList& operator=(const KYEffectList&) = delete;

    // A copy of every effect of source, in order, made by copy(effect),
    // while source's mutex is held; copies that come back null or invalid
    // are dropped.
    template <class Copy>
    void copyFrom(const KYEffectList& source, Copy copy) {
        std::vector<Effect*> made;
        {
            std::lock_guard<std::mutex> lock(source.mMutex);
            for (Effect* effect : source.mEffects) made.push_back(copy(effect));
        }
        for (Effect* effect : made) adopt(effect, -1);
    }

    // Takes a newly built effect: null stays null; one that is not valid
    // (no package loaded) is deleted and gives null; otherwise it is
    // inserted at index (0 the front, negative or past the end the back,
    // else before the effect there) and returned.
    Effect* adopt(Effect* made, int index) {
        if (!made) return nullptr;
        if (!made->isValid()) {
            delete made;
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        auto at = mEffects.begin();
        std::advance(at, static_cast<std::ptrdiff_t>(effectInsertPosition(index, mEffects.size())));
        mEffects.insert(at, made);
        return made;
    }

    // The first effect with the id leaves the list; its deletion is posted
    // to tasks (or done at once without a project, when nothing draws).
    bool remove(const std::string& uuid, KYEditManagerInternal* tasks) {
        return removeWhere([&uuid](Effect* effect) { return effect->uuid() == uuid; }, tasks);
    }
    bool remove(const Effect* target, KYEditManagerInternal* tasks) {
        return removeWhere([target](Effect* effect) { return effect == target; }, tasks);
    }

    // The first effect with the id, or null.
    Effect* find(const std::string& uuid) {
        std::lock_guard<std::mutex> lock(mMutex);
        for (Effect* effect : mEffects) {
            if (effect->uuid() == uuid) return effect;
        }
        return nullptr;
    }

    // Appends every effect to out, in order.
    void append(std::vector<Effect*>& out) {
        std::lock_guard<std::mutex> lock(mMutex);
        out.insert(out.end(), mEffects.begin(), mEffects.end());
    }

    std::vector<Effect*> snapshot() {
        std::vector<Effect*> out;
        append(out);
        return out;
    }

    size_t count() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEffects.size();
    }

    // visit(effect) for every effect in order, under the mutex: visit must
    // not call back into the list.
    template <class Visit>
    void forEach(Visit visit) {
        std::lock_guard<std::mutex> lock(mMutex);
        for (Effect* effect : mEffects) visit(effect);
    }

    // Deletes every effect now (the owner goes on the drawing thread).
    void clear() {
        std::list<Effect*> effects;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            effects.swap(mEffects);
        }
        for (Effect* effect : effects) delete effect;
    }

    // {listKey: [each effect's object]}.
    void toJson(KYJsonWriter& writer, const char* listKey) {
        writer.StartObject();
        writer.Key(listKey);
        writer.StartArray();
        forEach([&writer](Effect* effect) { effect->toJson(writer); });
        writer.EndArray();
        writer.EndObject();
    }

    // addFromJson(element) for every element of the array under listKey;
    // nothing when the member is missing or not an array.
    template <class AddFromJson>
    static void readList(const rapidjson::Value& managerObject, const char* listKey,
                         AddFromJson addFromJson) {
        if (!managerObject.IsObject()) return;
        const auto list = managerObject.FindMember(listKey);
        if (list == managerObject.MemberEnd() || !list->value.IsArray()) return;
        for (const rapidjson::Value& element : list->value.GetArray()) addFromJson(element);
    }

private:
    template <class Match>
    bool removeWhere(Match match, KYEditManagerInternal* tasks) {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mEffects.begin(); it != mEffects.end(); ++it) {
            if (!match(*it)) continue;
            Effect* removed = *it;
            mEffects.erase(it);
            if (tasks) {
                tasks->postTask([removed]() { delete removed; });
            } else {
                delete removed;
            }
            return true;
        }
        return false;
    }

    mutable std::mutex mMutex;
    std::list<Effect*> mEffects;
};

}  // namespace KYEdit
