#include "Render/Core/Identifiers.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>

namespace KYVideoEngine::Core {
namespace {

constexpr char kIdAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kIdAlphabetSize = sizeof kIdAlphabet - 1;
constexpr int kRandomPartLength = 15;
constexpr uint64_t kLargestSmallId = 255;

std::atomic<uint64_t> gSequenceCounter{0};
std::atomic<uint64_t> gSmallIdCounter{0};

// One generator per thread, seeded once: reseeding the C library's shared
// generator per id would disturb every other user of rand().
std::mt19937_64& idGenerator() {
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    return generator;
}

}  // namespace

void randomAlphanumeric(char* buffer, int length) {
    if (!buffer || length < 1) return;
    std::uniform_int_distribution<int> pick(0, kIdAlphabetSize - 1);
    auto& generator = idGenerator();
    for (int i = 0; i < length - 1; ++i) buffer[i] = kIdAlphabet[pick(generator)];
    buffer[length - 1] = '\0';
}

std::string generateUniqueId() {
    char random[kRandomPartLength + 1];
    randomAlphanumeric(random, sizeof random);
    const uint64_t sequence = gSequenceCounter.fetch_add(1);
    char id[kRandomPartLength + 64];
    std::snprintf(id, sizeof id, "%s-%lld-%zu", random, static_cast<long long>(std::time(nullptr)),
                  static_cast<size_t>(sequence));
    return id;
}

std::string nextSequenceId() {
    // The value this call produced, not a second read that another thread
    // may already have moved on.
    return std::to_string(gSequenceCounter.fetch_add(1) + 1);
}

unsigned nextSmallId() {
    uint64_t current = gSmallIdCounter.load();
    uint64_t next;
    do {
        next = current >= kLargestSmallId ? 1 : current + 1;
    } while (!gSmallIdCounter.compare_exchange_weak(current, next));
    return static_cast<unsigned>(next);
}

}  // namespace KYVideoEngine::Core
