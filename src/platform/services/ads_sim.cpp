/*
 * Plays the part of an ad network by queueing its answers and handing them out over later steps.
 * Requests settle their outcome with seeded random draws and store a callback with a due time
 * through Later; Update advances the clock and the ad on the screen, then Deliver runs what has
 * come due. So no listener runs inside the request that named it, and nothing is answered unless
 * Update keeps being called. A unit must be loaded before it can be shown, and a show uses the
 * load up.
 */
#include "platform/services/ads_sim.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/time.h"

namespace engine::Ads {

// The banner share stays at its negative default and so follows fill: banners always come too. A
// load takes 0.3 to 0.9 seconds.
SimSettings HouseSettings() {
    SimSettings s;
    s.fill = 1.0f;
    s.latency = 0.6f;
    s.house = true;
    s.video = 5.0f;
    s.interstitial = 3.0f;
    return s;
}

// Settings are written as they are read, so after a false return the earlier ones have already
// changed s. A repeated name takes its last value.
bool ParseSimSettings(const std::string& text, SimSettings& s, std::string& error) {
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The end pointer must reach the last character, so "1.5s" is refused. Empty text needs
        // its own test, because strtod then stops at the start, which is also the end.
        if (value.empty() || end != value.c_str() + value.size()) {
            error = "ad network setting " + name + " needs a number, not \"" + value + "\"";
            return false;
        }
        auto rate = [&](float& out) {
            if (v < 0.0 || v > 1.0) return error = name + " is a share from 0 to 1, not " + value, false;
            out = float(v);
            return true;
        };
        auto seconds = [&](float& out, double least) {
            if (v < least || v > 3600.0) return error = name + " needs seconds, not " + value, false;
            out = float(v);
            return true;
        };
        bool ok = true;
        if (name == "fill") ok = rate(s.fill);
        else if (name == "skip") ok = rate(s.skip);
        else if (name == "timeout") ok = rate(s.timeout);
        else if (name == "showfail") ok = rate(s.showFail);
        else if (name == "click") ok = rate(s.click);
        else if (name == "bannerfill") ok = rate(s.bannerFill);
        else if (name == "latency") ok = seconds(s.latency, 0.0);
        else if (name == "video") ok = seconds(s.video, 0.5);
        else if (name == "inter") ok = seconds(s.interstitial, 0.5);
        else if (name == "initfail") s.initFail = v != 0.0;
        else if (name == "house") s.house = v != 0.0;
        else if (name == "seed") {
            if (v < 0.0) return error = "seed needs a non-negative number, not " + value, false;
            s.seed = uint64_t(v);
        } else {
            error = "unknown ad network setting " + name +
                    " (fill, latency, skip, timeout, showfail, click, bannerfill, video, inter, initfail, house, seed)";
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

class SimulatedService final : public Service {
public:
    // Xorshift never leaves a state of zero; the added constant keeps seed 0 away from it.
    explicit SimulatedService(const SimSettings& s) : s_(s), rng_(s.seed * 2654435761u + 0x9E3779B97F4A7C15ull) {
        // Settled once here, because Draw would take a negative share as never.
        if (s_.bannerFill < 0.0f) s_.bannerFill = s_.fill;
    }

    void Initialize(const std::string&, bool, InitializationListener l) override {
        Later(Wait(0.5f), [this, l] {
            if (s_.initFail) {
                initFailed_ = true;
                if (l.failed) l.failed(InitializationError::InternalError, "the network could not be reached");
                return;
            }
            initialized_ = true;
            if (l.completed) l.completed();
        });
    }
    bool isInitialized() const override { return initialized_; }

    void Load(const std::string& unitId, LoadListener l) override {
        // Only a failed start refuses loads; one asked for before initialisation has finished goes
        // ahead.
        if (initFailed_) {
            Later(0.0f, [l, unitId] {
                if (l.failed) l.failed(unitId, LoadError::InitializeFailed, "the ads service did not start");
            });
            return;
        }
        if (loaded_.count(unitId)) {
            // Already in the cache: the answer comes on the next frame.
            Later(0.0f, [l, unitId] {
                if (l.loaded) l.loaded(unitId);
            });
            return;
        }
        // Drawn before the fill, so fill applies to the loads left over: timeout=0.2 with fill=0.5
        // gives an ad to 40% of uncached loads.
        if (Draw(s_.timeout)) {
            Later(kLoadTimeoutSeconds, [l, unitId] {
                if (l.failed) l.failed(unitId, LoadError::Timeout, "the ad server did not answer");
            });
            return;
        }
        // Drawn when asked rather than when answered, so the outcome does not depend on the order
        // in which answers arrive.
        const bool filled = Draw(s_.fill);
        Later(Wait(1.0f), [this, l, unitId, filled] {
            if (!filled) {
                if (l.failed) l.failed(unitId, LoadError::NoFill, "no ad to give right now");
                return;
            }
            loaded_.insert(unitId);
            if (l.loaded) l.loaded(unitId);
        });
    }

    void Show(const std::string& unitId, ShowListener l) override {
        if (showing_) {
            Later(0.0f, [l, unitId] {
                if (l.failed) l.failed(unitId, ShowError::AlreadyShowing, "another ad is on the screen");
            });
            return;
        }
        if (!loaded_.count(unitId)) {
            Later(0.0f, [l, unitId] {
                if (l.failed) l.failed(unitId, ShowError::NotReady, "no ad of this unit has been loaded");
            });
            return;
        }
        // Used up before the failure draw: a show that fails in the player also needs a new load.
        loaded_.erase(unitId);
        if (Draw(s_.showFail)) {
            Later(0.0f, [l, unitId] {
                if (l.failed) l.failed(unitId, ShowError::VideoPlayerError, "the player could not play the ad");
            });
            return;
        }
        Playing p;
        p.ad.unitId = unitId;
        // Unit ids name their kind ("Rewarded_Android"); anything else plays as an interstitial.
        p.ad.rewarded = unitId.find("Rewarded") != std::string::npos;
        p.ad.house = s_.house;
        p.ad.length = p.ad.rewarded ? s_.video : s_.interstitial;
        p.ad.creative = int(shows_++ % 3);
        p.listener = l;
        // A 6 second video is skipped between 0.9 and 5.1 seconds. The share is drawn last, so
        // interstitials and house ads use up no random number here.
        if (!s_.house && p.ad.rewarded && Draw(s_.skip)) p.skipAt = p.ad.length * Uniform(0.15f, 0.85f);
        if (Draw(s_.click)) p.clickAt = p.ad.length * Uniform(0.1f, 0.9f);
        showing_ = std::make_unique<Playing>(std::move(p));
        Later(0.0f, [l, unitId] {
            if (l.started) l.started(unitId);
        });
    }

    void Update(float seconds) override {
        now_ += seconds;
        if (showing_) {
            Playing& p = *showing_;
            // The ad plays until the first report after its start has gone out.
            if (p.startedAt < 0.0) p.startedAt = now_;
            else p.ad.elapsed = std::min(p.ad.length, p.ad.elapsed + seconds);
            if (p.clickAt >= 0.0f && p.ad.elapsed >= p.clickAt) {
                p.clickAt = -1.0f;
                ClickShowing();
            }
            // Tested last, because End frees the ad behind p. When one long frame passes both
            // marks, the skip wins over completion; a house ad stays at its full length until
            // CloseShowing.
            if (p.skipAt >= 0.0f && p.ad.elapsed >= p.skipAt) End(ShowCompletionState::Skipped);
            else if (!s_.house && p.ad.elapsed >= p.ad.length) End(ShowCompletionState::Completed);
        }
        Deliver();
    }

    // The pointer is good only until the ad ends, when End frees it.
    const Showing* showing() const override { return showing_ ? &showing_->ad : nullptr; }

    void CloseShowing() override {
        if (!showing_) return;
        End(showing_->ad.elapsed >= showing_->ad.length ? ShowCompletionState::Completed
                                                        : ShowCompletionState::Skipped);
    }
    void ClickShowing() override {
        if (!showing_) return;
        ShowListener l = showing_->listener;
        std::string id = showing_->ad.unitId;
        Later(0.0f, [l, id] {
            if (l.clicked) l.clicked(id);
        });
    }

    void SetBannerPosition(BannerPosition position) override { position_ = position; }
    BannerPosition bannerPosition() const override { return position_; }
    bool bannerShown() const override { return bannerShown_; }

    void LoadBanner(const std::string&, BannerLoadListener l) override {
        const bool filled = !initFailed_ && Draw(s_.bannerFill);
        Later(Wait(1.0f), [this, l, filled] {
            if (!filled) {
                if (l.failed) l.failed("no banner to give right now");
                return;
            }
            bannerLoaded_ = true;
            if (l.loaded) l.loaded();
        });
    }
    void ShowBanner(const std::string&, BannerShowListener l) override {
        if (!bannerLoaded_) return;
        bannerListener_ = l;
        // Calls are taken in order: a hide asked for before the banner came up keeps it down.
        const unsigned asked = ++bannerAsks_;
        Later(0.0f, [this, l, asked] {
            // With the banner down, show, hide, show in one frame count 1, 2, 3: only the third
            // still matches, so shown is reported once, to the last listener.
            if (asked != bannerAsks_ || bannerShown_) return;
            bannerShown_ = true;
            if (l.shown) l.shown();
        });
    }
    void HideBanner(bool destroy) override {
        // Counted even when no banner is up, to cancel a show still waiting in the queue.
        ++bannerAsks_;
        if (destroy) bannerLoaded_ = false;
        if (!bannerShown_) return;
        bannerShown_ = false;
        BannerShowListener l = bannerListener_;
        Later(0.0f, [l] {
            if (l.hidden) l.hidden();
        });
    }

private:
    // Times below zero mean not set: not yet started, no skip planned, no tap planned.
    struct Playing {
        Showing ad;
        ShowListener listener;
        double startedAt = -1.0;
        float skipAt = -1.0f;
        float clickAt = -1.0f;
    };
    struct Report {
        double due;
        long frame;  // asked for in this frame: answered in a later one
        uint64_t order;
        std::function<void()> fire;
    };

    // Needs an ad on the screen. The listener and id are copied out before the ad is freed, and
    // the slot is already empty when completed runs, so that callback can show the next ad.
    void End(ShowCompletionState state) {
        ShowListener l = showing_->listener;
        std::string id = showing_->ad.unitId;
        showing_.reset();
        Later(0.0f, [l, id, state] {
            if (l.completed) l.completed(id, state);
        });
    }

    // A request made in frame 10 is marked 10 and goes out in frame 11 at the earliest; one made
    // by a listener during frame 10's delivery is marked 9 and, with no delay, goes out in the
    // same loop. Update ends an ad before Deliver sets stepping_, so that report waits a frame.
    void Later(float seconds, std::function<void()> fire) {
        // Reports made while the service steps itself are not inside anybody's call: they may go
        // out in this very step.
        const long frame = stepping_ ? Time::frameCount() - 1 : Time::frameCount();
        reports_.push_back({now_ + seconds, frame, order_++, std::move(fire)});
    }

    void Deliver() {
        stepping_ = true;
        // A report may ask for more; those wait for their own time.
        for (;;) {
            const long frame = Time::frameCount();
            auto due = std::find_if(reports_.begin(), reports_.end(),
                                    [&](const Report& r) { return r.due <= now_ && r.frame < frame; });
            if (due == reports_.end()) break;
            // Picks the earliest due time, then the earliest request, so a long frame still
            // delivers in order.
            for (auto it = due; it != reports_.end(); ++it)
                if (it->due <= now_ && it->frame < frame &&
                    (it->due < due->due || (it->due == due->due && it->order < due->order)))
                    due = it;
            // Taken out of the queue before it runs, because the callback may add reports, and
            // growth of the vector would invalidate the iterator.
            std::function<void()> fire = std::move(due->fire);
            reports_.erase(due);
            fire();
        }
        stepping_ = false;
    }

    float Wait(float scale) { return s_.latency * scale * Uniform(0.5f, 1.5f); }
    // Shares of 0 and 1 consume no random number, so changing a setting to or from them shifts the
    // draws that follow.
    bool Draw(float share) { return share > 0.0f && (share >= 1.0f || Uniform(0.0f, 1.0f) < share); }
    float Uniform(float a, float b) {
        // xorshift64*: the network's own draws, so that ads never change a level's layout.
        rng_ ^= rng_ >> 12;
        rng_ ^= rng_ << 25;
        rng_ ^= rng_ >> 27;
        const uint64_t x = rng_ * 2685821657736338717ull;
        // The top 53 bits fit a double exactly and give 0 up to just below 1; rounding to float
        // can still reach 1, so b itself is possible.
        return a + (b - a) * float(double(x >> 11) / double(1ull << 53));
    }

    SimSettings s_;
    uint64_t rng_;
    // Sum of the seconds given to Update; due times are on this clock. A double keeps short frames
    // from being lost in a long session.
    double now_ = 0.0;
    uint64_t order_ = 0;
    unsigned shows_ = 0;
    bool stepping_ = false;
    bool initialized_ = false, initFailed_ = false;
    std::set<std::string> loaded_;
    std::unique_ptr<Playing> showing_;
    std::vector<Report> reports_;
    BannerPosition position_ = BannerPosition::BottomCenter;
    bool bannerLoaded_ = false, bannerShown_ = false;
    unsigned bannerAsks_ = 0;  // shows and hides asked for: only the last one counts
    BannerShowListener bannerListener_;
};

}  // namespace

std::unique_ptr<Service> MakeSimulatedService(const SimSettings& settings) {
    return std::make_unique<SimulatedService>(settings);
}

}  // namespace engine::Ads
