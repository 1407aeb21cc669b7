#pragma once

#include <cstddef>

namespace KYEdit {

// What the per-track effect managers share. Each keeps an ordered list of
// the effects of its kind on one track (list order is application order),
// guarded by its own mutex for every walk (lock order: the manager's mutex,
// then the task queue's or an effect's own); it loads a new effect before it
// takes the mutex, defers the deletion of a removed effect to the next draw,
// works at the track's material time (track-local seconds times the track's
// speed), and writes its list as {list key: [effect objects]} under its key
// in the track's JSON, only when it holds an effect.

// Where an add operation inserts: 0 at the front, a negative index or one
// not below the count at the back, otherwise before the effect at index.
inline size_t effectInsertPosition(int index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count) return count;
    return static_cast<size_t>(index);
}

// The keys of each manager: in the track's JSON, and of its list.
struct KYEffectManagerKeys {
    const char* trackKey;
    const char* listKey;
};
inline constexpr KYEffectManagerKeys kGenericEffectKeys{"g_eff", "gens"};
inline constexpr KYEffectManagerKeys kFilterEffectKeys{"f_eff", "filters"};
inline constexpr KYEffectManagerKeys kVideoEffectKeys{"v_eff", "v_effs"};
inline constexpr KYEffectManagerKeys kAnimationEffectKeys{"va_eff", "anims"};
inline constexpr KYEffectManagerKeys kTrackAnimationEffectKeys{"ta_eff", "t_anims"};

}  // namespace KYEdit
