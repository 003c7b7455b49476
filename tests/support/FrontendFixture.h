#pragma once

// The front-end screens on the real headless engine with a real in-memory store. The store is seen
// through a recorder, so a test can tell what was written and in what order, and the device is a fake
// that keeps the addresses it was asked to open.

#include "core/DeviceServices.h"
#include "core/Preferences.h"
#include "engine/Audio.h"
#include "engine/UI.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"
#include "support/MatchFixture.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kd::test {

class RecordingPrefs final : public Preferences {
public:
    explicit RecordingPrefs(Preferences& store) : store_(store) {}

    using Preferences::getInt;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        return store_.getInt(key, fallback);
    }
    void setInt(std::string_view key, std::int32_t value) override {
        writes.emplace_back(std::string(key), value);
        store_.setInt(key, value);
    }
    bool hasKey(std::string_view key) const override { return store_.hasKey(key); }
    void deleteKey(std::string_view key) override {
        writes.emplace_back(std::string(key), std::nullopt);
        store_.deleteKey(key);
    }
    void commitAsOne(const std::function<void()>& batch) override {
        const std::size_t first = writes.size();
        ++depth_;
        store_.commitAsOne(batch);
        // An inner call is part of the outer one's commit, which records it.
        if (--depth_ > 0) return;
        std::vector<std::string> keys;
        for (std::size_t i = first; i < writes.size(); ++i) keys.push_back(writes[i].first);
        batches.push_back(std::move(keys));
    }
    bool savesProgress() const override { return store_.savesProgress(); }

    // Every write in order; a deletion is recorded without a value.
    std::vector<std::pair<std::string, std::optional<int>>> writes;
    // The keys written by each outermost commitAsOne, in order.
    std::vector<std::vector<std::string>> batches;

private:
    Preferences& store_;
    int depth_ = 0;
};

class FakeDevice final : public DeviceServices {
public:
    bool internetReachable() const override { return false; }
    std::int64_t utcNowSeconds() const override { return nowSeconds; }
    DevicePlatform platform() const override { return platformValue; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    DevicePlatform platformValue = DevicePlatform::Other;
    std::int64_t nowSeconds = 1'800'000'000; // what the clock reads, seconds since 1970 UTC
    std::vector<std::string> opened;
};

class FrontendFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        startEngine();
    }

    // A new run of the application on the same store, as after a restart; with `library`, a run that
    // takes its art from that library instead of the executable's.
    void startEngine(std::uint32_t seed = 1, GameAssets* library = nullptr) {
        engine.reset();
        recorder = std::make_unique<RecordingPrefs>(*prefs);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(),
                                                    .preferences = recorder.get(),
                                                    .device = &device,
                                                    .seed = seed,
                                                    .echoLog = false});
        startRun();
        registerGame(*engine, library ? *library : assets);
    }

    void store(const std::map<std::string, int>& values) {
        for (const auto& [key, value] : values) prefs->setInt(key, value);
    }
    void open(const std::string& screen) { ASSERT_TRUE(engine->startOn(screen)) << screen; }

    void key(const std::string& name, bool down) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.name = name;
        engine->queueInput(e);
        frames(1);
    }

    int taps() const {
        int n = 0;
        for (const PlayedSound& s : engine->audio().history()) n += s.clip == "tick" ? 1 : 0;
        return n;
    }
    // The component on the named object, or null (the caller asserts).
    template <class T> T* on(const std::string& name) const {
        GameObject* o = engine->findAny(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    std::string textOf(const std::string& name) const {
        const Text* t = on<Text>(name);
        return t ? t->text : "<no text on '" + name + "'>";
    }

    FakeDevice device;
    std::unique_ptr<RecordingPrefs> recorder;
};

} // namespace kd::test
