#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "run/mc.h"
#include "scene/TowerScene.h"
#include "tower/Base.h"

namespace bot {
namespace {

float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
float WorldAngle(const glm::vec3& p) { return glm::degrees(std::atan2(p.z, p.x)); }

// The circle sampled every degree relative to the ball: kind[i] is what would come under the ball at
// ballAngle after turning the tower's points by i degrees counter-clockwise (the highest kind of the
// arcs that cover ballAngle - i, -1 for a gap). An arc covers the samples with (u - i) mod 360 <= its
// span, u being the ball's angle past the arc's start: at most two runs. The bot aims 14 degrees
// inside a gap, which leaves the middle two degrees of the narrowest gaps (30 degrees): samples two
// degrees apart caught those only when they fell just so, and a turn of a few degrees lost them
// again, so that the bot turned one way and back frame after frame, or gave up a gap it had lined up
// for the segment beside it and bounced there for good.
constexpr int kSteps = 360;
int KindAt(const int (&kind)[kSteps], int i) { return kind[(i % kSteps + kSteps) % kSteps]; }
void KindsUnderBall(const std::vector<Arc>& arcs, float ballAngle, int (&kind)[kSteps]) {
    std::fill(std::begin(kind), std::end(kind), -1);
    auto mark = [&](int from, int to, int k) {
        for (int i = std::max(from, 0); i <= std::min(to, kSteps - 1); ++i) kind[i] = std::max(kind[i], k);
    };
    for (const Arc& arc : arcs) {
        const float span = Wrap360(arc.end - arc.start);
        const float u = Wrap360(ballAngle - arc.start);
        const int last = int(std::floor(u));  // the last sample with i <= u
        mark(int(std::ceil(u - span)), last, int(arc.kind));
        mark(std::max(last + 1, int(std::ceil(u + 360.0f - span))), kSteps - 1, int(arc.kind));
    }
}

// The controls the bot presses when they are on screen, most urgent first.
constexpr int kReadFrames = 60;  // a second at 60 frames per second
// A pop-up in the middle of a run (a skin won from a pumpkin) holds the tower still while the ball
// goes on: the bot closes it at a glance (a person within their reaction time) and turns the tower
// again at once.
constexpr int kReadFramesInPlay = 4;
// A video revive or restart is taken whenever its video is ready (its control is on only then).
const char* const kControls[] = {"messageYes",   "messageClose", "close",       "adClose",   "btnRevive",
                                 "restartADBTN", "restartBTN",   "continueBTN", "tapToStart"};
constexpr size_t kPopUpControls = 4;  // the first four close pop-ups and ad cards; the others go on with runs
constexpr float kBallRadius = 0.5f;   // of the ball's unit sphere, before its scale
// Above this height over a platform the ball cannot land on it within the few frames of a turn.
constexpr float kSweepHeight = 6.0f;
// A long turn (half the circle, a release and a press again) takes up to this long; a ball that lands
// sooner lands during it.
constexpr float kLongTurnSeconds = 8.0f / 60.0f;
// A fall faster than this (units a second) goes by a platform too quickly to line up with a pickup
// on it; a hop's fall from one platform to the next stays well below it.
constexpr float kFastFall = 120.0f;

// How far from a pickup's middle (degrees round the pole) the ball still takes it, with room for the
// human-like player's aim error: the pickup's box is 1.6 wide and the ball 1.8, at 5.5 from the pole.
constexpr float kPickupReachDegrees = 10.0f;
// Pumpkins that stand this close round the pole make a pile, which the ball takes in one touch
// through its middle.
constexpr float kPileDegrees = 20.0f;
// Further than this from a pickup's middle the ball does not touch it at all: the boxes stand square
// to the world, so round the pole they reach up to 1.13 from their middle, and the ball 0.91 more.
constexpr float kPileClearDegrees = 24.0f;

// Pickups by the order they are taken in: a Boost or a Flash breaks the platform under it (and
// a Boost four more), which would throw a pumpkin on it off.
const char* const kPickupTags[] = {"pumpin", "boost", "flash"};

// Half the height of a pickup's box: the ball takes a pickup while its centre is less than this and
// its own radius from the pickup's height (and close enough round the pole).
constexpr float kPickupHalfHeight = 0.8f;

// The first pickup still standing on a platform, by the order they are taken in. With onePass (the
// ball goes through the platform's height once: it breaks the platform or falls on) only one the ball
// is still above counts; otherwise the ball bounces back up past every one of them.
engine::GameObject* NextPickup(const engine::GameObject& platform, float ballY, bool onePass) {
    for (const char* tag : kPickupTags)
        for (const auto& child : platform.children())
            if (child->CompareTag(tag) && child->activeSelf() &&
                (!onePass || ballY > child->transform().position().y - 1.0f))
                return child.get();
    return nullptr;
}

}  // namespace

std::vector<Arc> PlatformArcs(const engine::GameObject& platform) {
    std::vector<Arc> arcs;
    for (const auto& child : platform.children()) {
        if (!child->activeInHierarchy()) continue;
        auto* filter = child->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        if (child->tag != "Untagged" && child->tag != "Fail") continue;
        const glm::mat4 m = child->transform().localToWorldMatrix();
        std::vector<float> angles;
        for (const glm::vec3& v : filter->sharedMesh()->vertices()) {
            glm::vec3 w = glm::vec3(m * glm::vec4(v, 1.0f));
            glm::vec3 local = w - platform.transform().position();
            if (local.x * local.x + local.z * local.z < 1.0f) continue;  // the pole side of the segment
            angles.push_back(Wrap360(WorldAngle(local)));
        }
        if (angles.empty()) continue;
        std::sort(angles.begin(), angles.end());
        // The covered arc is the circle less its widest empty stretch between vertices.
        float widest = 360.0f - angles.back() + angles.front();
        size_t after = 0;
        for (size_t i = 1; i < angles.size(); ++i)
            if (angles[i] - angles[i - 1] > widest) {
                widest = angles[i] - angles[i - 1];
                after = i;
            }
        Arc arc;
        arc.start = angles[after];
        arc.end = angles[after == 0 ? angles.size() - 1 : after - 1];
        arc.kind = child->tag == "Fail" ? Arc::Hazard : Arc::Safe;
        arcs.push_back(arc);
    }
    return arcs;
}

float TurnToTarget(const std::vector<Arc>& arcs, float ballAngle, Aim aim) {
    const bool aimAtHazard = aim == Aim::Hazard;
    int kind[kSteps];
    KindsUnderBall(arcs, ballAngle, kind);
    const int want = aim == Aim::Hazard ? int(Arc::Hazard) : aim == Aim::Safe ? int(Arc::Safe) : -1;
    // Runs of the wanted kind; aim at the middle of each and keep the one reached with least turning,
    // counting a turn that drags a hazard under the ball as much longer.
    float best = 0.0f, bestCost = 1e9f;
    for (int i = 0; i < kSteps; ++i) {
        if (kind[i] != want || kind[(i + kSteps - 1) % kSteps] == want) continue;
        int len = 0;
        while (len < kSteps && kind[(i + len) % kSteps] == want) ++len;
        if (aim == Aim::Gap && len < 16) continue;  // narrower than 16 degrees: the ball may clip an edge
        float middle = float(i) + 0.5f * float(len - 1);  // degrees of turn, counter-clockwise
        for (float turn : {Wrap180(middle), Wrap180(middle) > 0 ? Wrap180(middle) - 360.0f : Wrap180(middle) + 360.0f}) {
            int hazards = 0;
            int steps = int(std::fabs(turn));
            for (int s = 1; s < steps; ++s)
                if (KindAt(kind, turn > 0 ? s : -s) == int(Arc::Hazard)) ++hazards;
            // Each degree of hazard swept under the ball counts as 30 degrees more turning.
            float cost = std::fabs(turn) + (aimAtHazard ? 0.0f : 30.0f * float(hazards)) - float(len) * 0.25f;
            if (cost < bestCost) {
                bestCost = cost;
                best = turn;
            }
        }
    }
    return best;
}

float TurnToGapNear(const std::vector<Arc>& arcs, float ballAngle, float preferred, bool sweepMatters) {
    // The same samples as TurnToTarget: what comes under the ball after a turn of i degrees. Every
    // point at least 14 degrees inside a gap (more than the ball's radius at its distance from the
    // pole) is a candidate; the one nearest the preferred turn wins, a way round that sweeps hazards
    // under the ball counting as longer when the ball is close enough to land during the turn.
    int kind[kSteps];
    KindsUnderBall(arcs, ballAngle, kind);
    auto gapAround = [&](int i) {
        for (int d = -14; d <= 14; ++d)
            if (KindAt(kind, i + d) != -1) return false;
        return true;
    };
    float best = 0.0f, bestCost = 1e9f;
    for (int i = 0; i < kSteps; ++i) {
        if (!gapAround(i)) continue;
        const float turn = Wrap180(float(i));
        int hazards = 0;
        const int steps = int(std::fabs(turn));
        for (int s = 1; s < steps; ++s)
            if (KindAt(kind, turn > 0 ? s : -s) == int(Arc::Hazard)) ++hazards;
        const float cost = std::fabs(Wrap180(turn - preferred)) + (sweepMatters ? 30.0f * float(hazards) : 0.0f);
        if (cost < bestCost) {
            bestCost = cost;
            best = turn;
        }
    }
    return bestCost < 1e9f ? best : TurnToTarget(arcs, ballAngle, Aim::Gap);
}

const std::vector<Arc>& PlatformArcCache::Of(const engine::GameObject& platform) {
    segmentsNow_.clear();
    for (const auto& child : platform.children()) {
        SegmentState s;
        s.child = child->id();
        s.shown = child->activeInHierarchy();
        s.tag = child->tag;
        // Only a segment's place counts: the pickups on a platform spin all the time.
        if (s.tag == "Untagged" || s.tag == "Fail")
            if (auto* filter = child->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
                s.mesh = filter->sharedMesh().get();
                s.vertices = filter->sharedMesh()->vertexCount();
                s.position = child->transform().localPosition();
                s.rotation = child->transform().localRotation();
                s.scale = child->transform().localScale();
            }
        segmentsNow_.push_back(std::move(s));
    }
    const glm::quat rotation = platform.transform().rotation();
    const glm::vec3 scale = platform.transform().lossyScale();
    // How far the platform turned about the vertical since the arcs were worked out; any other
    // change of its pose (a tilt, a scale) works them out again.
    const glm::quat turn = rotation * glm::inverse(rotation_);
    const bool onlyTurned = std::fabs(turn.x) < 1e-5f && std::fabs(turn.z) < 1e-5f && scale == scale_;
    if (platform_ != platform.id() || !onlyTurned || segmentsNow_ != segments_) {
        platform_ = platform.id();
        segments_.swap(segmentsNow_);
        rotation_ = rotation;
        scale_ = scale;
        arcsThen_ = PlatformArcs(platform);
        arcsNow_ = arcsThen_;
        return arcsNow_;
    }
    // A turn by a about the vertical moves every world angle (atan2(z, x)) back by a.
    const float turned = glm::degrees(2.0f * std::atan2(turn.y, turn.w));
    arcsNow_ = arcsThen_;
    for (Arc& arc : arcsNow_) {
        arc.start = Wrap360(arc.start - turned);
        arc.end = Wrap360(arc.end - turned);
    }
    return arcsNow_;
}

float TurnToLandingNear(const std::vector<Arc>& arcs, float ballAngle, float preferred, float reach, Landing landing,
                        bool* found) {
    int kind[kSteps];
    KindsUnderBall(arcs, ballAngle, kind);
    // Whether all that comes within `half` degrees of the ball after a turn is of one kind.
    auto all = [&](float turn, int half, int want) {
        const int at = int(std::lround(Wrap360(turn)));
        for (int d = -half; d <= half; ++d)
            if (KindAt(kind, at + d) != want) return false;
        return true;
    };
    // A ball falling through takes about 14 degrees of gap either side; one landing about 10.
    auto fits = [&](float turn, bool gap, bool safe) {
        return (gap && all(turn, 14, -1)) || (safe && all(turn, 10, int(Arc::Safe)));
    };
    // Each pass looks outwards from the preferred turn for what it accepts (a gap, a safe segment):
    // gaps and then safe segments, both at once, or safe segments alone.
    struct Pass {
        bool gap, safe;
    };
    static const Pass kGapFirst[] = {{true, false}, {false, true}}, kEither[] = {{true, true}}, kSafe[] = {{false, true}};
    const Pass* passes = landing == Landing::GapFirst ? kGapFirst : landing == Landing::Either ? kEither : kSafe;
    const int passCount = landing == Landing::GapFirst ? 2 : 1;
    if (found) *found = true;
    for (int p = 0; p < passCount; ++p)
        for (float off = 0.0f; off <= reach; off += 1.0f)
            for (float turn : {preferred - off, preferred + off})
                if (fits(turn, passes[p].gap, passes[p].safe)) return Wrap180(turn);
    if (found) *found = false;
    return preferred;
}

float TurnThroughPickup(const std::vector<Arc>& arcs, float ballAngle, float pickupTurn, float reach) {
    return TurnToLandingNear(arcs, ballAngle, pickupTurn, reach, Landing::GapFirst);
}

Bot::Bot(Mode mode) : mode_(mode) {
    engine::App::Get().inputFilter = [this](engine::Input::FrameState& state) { Decide(state); };
}

Bot::~Bot() { engine::App::Get().inputFilter = nullptr; }

void Bot::Tap(engine::Input::FrameState& state, glm::vec2 at, const std::string& what) {
    down_ = true;
    at_ = at;
    tapFrames_ = 2;
    ++taps;
    lastAction = "tap " + what;
}

void Bot::Decide(engine::Input::FrameState& state) {
    state.pointerDown = down_;
    state.pointer = at_;
    if (tapFrames_ > 0) {
        // A tap: pressed for one frame, then released at the same place.
        if (--tapFrames_ == 0) down_ = false;
        state.pointerDown = down_;
        if (!down_) cooldown_ = game::mc::stat == game::PLAYING ? 0 : 20;
        return;
    }
    if (sameControlWait_ > 0) --sameControlWait_;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (TapControls(state)) return;
    if (mode_ == Mode::Idle) {
        down_ = false;
        state.pointerDown = false;
        return;
    }
    Steer(state);
}

bool Bot::TapControls(engine::Input::FrameState& state) {
    // The controls on screen that the pointer would really reach (nothing drawn over them), in the
    // order of urgency of their names.
    engine::Button* best = nullptr;
    size_t bestRank = std::size(kControls);
    for (engine::Button* button : engine::Button::enabled()) {
        const std::string& name = button->gameObject()->name;
        size_t rank = 0;
        while (rank < std::size(kControls) && name != kControls[rank]) ++rank;
        if (rank >= bestRank || !button->IsInteractable()) continue;
        if (!tapsRunControls_ && rank >= kPopUpControls) continue;
        // The ad card's close only once closing loses nothing, as a player waits for a video's end:
        // before that it is a skip, and the card does not count it as its box's close.
        if (name == "adClose" && !button->closesBox) continue;
        // A pop-up in play closes at once; the next one (a second skin won) is a new one.
        const bool popUpInPlay = rank < kPopUpControls && game::mc::stat == game::PLAYING;
        if (name == lastControl_ && sameControlWait_ > 0 && !popUpInPlay) continue;
        auto* rect = button->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        engine::Rect r = rect->screenRect();
        engine::Graphic* hit = engine::UISystem::Raycast({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        if (!hit || !hit->gameObject()->IsChildOf(button->gameObject())) continue;
        best = button;
        bestRank = rank;
    }
    if (!best) {
        visibleFrames_ = 0;
        return false;
    }
    // A player reads a screen before pressing on it.
    const int readFrames = game::mc::stat != game::PLAYING ? kReadFrames
                           : human_ ? std::max(kReadFramesInPlay, int(humanLike_.reactionSeconds * 60.0f + 0.5f))
                                    : kReadFramesInPlay;
    if (++visibleFrames_ < readFrames) return false;
    if (down_) {  // let go of a drag first, without moving
        down_ = false;
        state.pointerDown = false;
        return true;
    }
    engine::Rect r = best->GetComponent<engine::RectTransform>()->screenRect();
    lastControl_ = best->gameObject()->name;
    sameControlWait_ = 240;
    visibleFrames_ = 0;
    Tap(state, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, lastControl_);
    state.pointerDown = down_;
    state.pointer = at_;
    return true;
}

bool Bot::MeansToDie() const {
    // A clumsy bot dies once on every level, then plays it through.
    return mode_ == Mode::Die || (mode_ == Mode::Clumsy && clumsyLevel_ != game::Base::currentLevel);
}

void Bot::SetHuman(const HumanLike& human) {
    human_ = true;
    humanLike_ = human;
    rng_.seed(human.seed);
    seenPlatform_ = -1;
    seenPickup_ = nullptr;
    inViewSince_.clear();
}

float Bot::TurnFor(const engine::GameObject& platform, const engine::GameObject* pickup, const engine::GameObject* below,
                   float ballAngle) {
    auto turnTo = [&](const engine::GameObject& p) {
        const glm::vec3 at = p.transform().position() - platform.transform().position();
        return Wrap180(ballAngle - WorldAngle(at));
    };
    const std::vector<Arc>& arcs = arcs_.Of(platform);
    const game::mc* ball = game::mc::Instance();
    const int u = game::Base::currentLevel + 1;
    const float ballY = ball ? ball->transform().position().y : 0.0f;
    const float height = ballY - platform.transform().position().y;
    const float rise = ball && ball->rb ? ball->rb->velocity.y : 0.0f;
    // With a pickup on the platform under this one, a fast fall, or one that would smash the platform
    // it lands on, would be there before the ball could be lined up with it: the ball lands here first
    // (a smash, or a bounce), which slows it down and ends the chain.
    const bool bouncedHere = ball && ball->currentPlatform && ball->currentPlatform->parent() == &platform;
    const bool landFirst = below && ball && !bouncedHere && !ball->isInBoost && !MeansToDie() &&
                           (ball->scoreInRow > 2 * u || rise < -kFastFall);
    // A landing here smashes the platform, whatever it lands on.
    const bool smashes = ball && ball->scoreInRow > 3 * u;
    // The nearest safe landing at least `clear` degrees from a turn, either way round.
    auto landClearOf = [&](float turn, float clear, bool* found) {
        for (float off = clear; off <= 180.0f; off += 2.0f)
            for (float t : {turn - off, turn + off}) {
                const float land = TurnToLandingNear(arcs, ballAngle, t, 0.0f, Landing::Safe, found);
                if (*found) return land;
            }
        return turn;
    };
    if (pickup) {
        // The middle of the pile the pickup is part of, and how far from it the ball still touches
        // all of it.
        float lo = 0.0f, hi = 0.0f;
        const float first = turnTo(*pickup);
        for (const auto& child : platform.children())
            if (child->CompareTag(pickup->tag) && child->activeSelf()) {
                const float off = Wrap180(turnTo(*child) - first);
                if (std::fabs(off) <= kPileDegrees) lo = std::min(lo, off), hi = std::max(hi, off);
            }
        const float at = Wrap180(first + 0.5f * (lo + hi));
        const float reach = std::max(2.0f, kPickupReachDegrees - 0.5f * (hi - lo));
        // The ball takes a pickup anywhere within the pickup's box and its own radius. Where this is
        // its one pass by the platform, it goes through the side of the pickup nearest to where it can
        // fall on or land (land, to end the chain, before another pickup).
        if (OnePass()) {
            bool found = false;
            // A boost that the smash of a landing collects starts its run from here with the ball
            // slowed by the bounce, so the run breaks the platform below, and collects what is on it,
            // before the ball gets there; through the boost at the speed of a long chain the ball
            // would pass the platform below before the run's next break.
            if (below && smashes && !ball->isInBoost && pickup->CompareTag("boost")) {
                const float land = landClearOf(at, kPileClearDegrees, &found);
                if (found) return land;
            }
            const float land =
                landFirst ? TurnToLandingNear(arcs, ballAngle, at, reach, Landing::Safe, &found) : 0.0f;
            return found ? land : TurnThroughPickup(arcs, ballAngle, at, reach);
        }
        // Otherwise it bounces here as often as it takes. On the way up there is all the time of the
        // hop to turn away again, so it goes straight for the pickup.
        if (rise > 0.0f) return at;
        const float radius = ball ? kBallRadius * ball->transform().localScale().x : kBallRadius;
        if (ballY - pickup->transform().position().y > kPickupHalfHeight + radius) {
            bool found = false;
            // With more pickups on the platform than this one (or this pile), it lands to take them
            // on the next hop rather than falling through.
            bool more = false;
            for (const auto& child : platform.children())
                for (const char* tag : kPickupTags)
                    if (child->CompareTag(tag) && child->activeSelf() &&
                        (!child->CompareTag(pickup->tag) || std::fabs(Wrap180(turnTo(*child) - at)) > kPileDegrees))
                        more = true;
            const float through = TurnToLandingNear(arcs, ballAngle, at, reach,
                                                    landFirst || more ? Landing::Safe : Landing::GapFirst, &found);
            if (found) return through;
            // A boost or a flash takes the platform away with it: nothing is left to land on.
            if (!pickup->CompareTag("pumpin")) return at;
        }
        // Too low to take it on this way down, or a pumpkin with only hazards under it: land on the
        // safe segment nearest to it and take it on the next hop up. A pile is taken whole: the ball
        // lands clear of all of it, or it would touch a part on the way down (and a Boost won from
        // that part would break the platform under the rest).
        bool found = false;
        if (hi > lo) {
            const float land = landClearOf(at, kPileClearDegrees + 0.5f * (hi - lo), &found);
            if (found) return land;
        }
        const float land = TurnToLandingNear(arcs, ballAngle, at, 180.0f, Landing::Safe, &found);
        return found ? land : TurnThroughPickup(arcs, ballAngle, at, reach);
    }
    // Coming down close to the platform (after taking a pickup low over it): whatever is nearest of a
    // gap and a safe segment, rather than a long turn that may not end before the landing. Close is
    // near enough in height, or, for the perfect player, in time at the ball's speed: falling at 90
    // units a second, 6 units over the platform, it landed on a hazard halfway round. (A person does
    // not see that coming.)
    const bool landsSoon = height < kSweepHeight || (!human_ && height < -rise * kLongTurnSeconds);
    if (ball && rise < 0.0f && landsSoon && !OnePass() && !MeansToDie())
        return TurnToLandingNear(arcs, ballAngle, 0.0f, 180.0f, Landing::Either);
    if (below && !MeansToDie()) {
        // Wherever the ball comes down here it goes on down (the landing smashes the platform, or a
        // Boost run breaks it), so it lines a pumpkin below up already, on a segment if one is near,
        // where the smash slows it down: no break collects a pumpkin, and the ball comes out of a long
        // chain too fast to turn to one after passing this platform. (A break collects a boost or a
        // flash.)
        if (smashes && below->CompareTag("pumpin")) {
            bool found = false;
            const float land =
                TurnToLandingNear(arcs, ballAngle, turnTo(*below), kPickupReachDegrees, Landing::Safe, &found);
            return found ? land : turnTo(*below);
        }
        if (landFirst) {
            bool found = false;
            const float land = TurnToLandingNear(arcs, ballAngle, turnTo(*below), 180.0f, Landing::Safe, &found);
            if (found) return land;
        }
        // Else it falls through the gap nearest to the pickup, so that it is under the ball already
        // when the ball comes through (a long fall leaves a frame or two for turning).
        return TurnToGapNear(arcs, ballAngle, turnTo(*below), height < kSweepHeight);
    }
    // A bot that means to die lands on a hazard. Where a platform has none it falls on through the
    // gap, but lands on a safe segment first whenever it is in a fall, since a long fall would smash
    // the hazard it is aiming at instead of dying on it.
    Aim aim = Aim::Gap;
    if (MeansToDie()) {
        const bool hasHazard =
            std::any_of(arcs.begin(), arcs.end(), [](const Arc& a) { return a.kind == Arc::Hazard; });
        aim = hasHazard ? Aim::Hazard : (ball && ball->scoreInRow > u ? Aim::Safe : Aim::Gap);
    }
    return TurnToTarget(arcs, ballAngle, aim);
}

bool Bot::OnePass() const {
    // A Boost run breaks the platform under the ball, and a landing with a long chain smashes it.
    const game::mc* ball = game::mc::Instance();
    return ball && (ball->isInBoost || ball->scoreInRow > 3 * (game::Base::currentLevel + 1));
}

void Bot::Steer(engine::Input::FrameState& state) {
    game::Base* base = game::Base::Instance();
    game::mc* ball = game::mc::Instance();
    if (game::mc::stat == game::DEAD) clumsyLevel_ = game::Base::currentLevel;
    if (!base || !ball || game::mc::stat != game::PLAYING || !ball->isActive) {
        down_ = false;
        state.pointerDown = false;
        return;
    }
    int next = ball->currentPlayformId;
    if (next < 0 || next >= int(base->platforms.size()) || !base->platforms[size_t(next)]) return;
    const glm::vec3 ballPos = ball->transform().position();
    const float ballAngle = WorldAngle(ballPos - base->transform().position());
    engine::GameObject* pickup = aimAtPickups_ && !MeansToDie()
                                     ? NextPickup(*base->platforms[size_t(next)], ballPos.y, OnePass())
                                     : nullptr;

    float maxTurn = 1e9f;  // degrees this frame
    if (human_) {
        // A person reads the platform under the next one as well, and aims at a platform (and the
        // pickups on it) once it has been in view for the reaction time; until then they keep
        // aiming at what they aimed at before.
        ++frame_;
        if (!(viewedTower_ == base->gameObject()->id()) || inViewSince_.size() != base->platforms.size()) {
            viewedTower_ = base->gameObject()->id();
            inViewSince_.assign(base->platforms.size(), -1);
        }
        for (int p : {next, next + 1})
            if (p < int(inViewSince_.size()) && inViewSince_[size_t(p)] < 0) inViewSince_[size_t(p)] = frame_;
        const long reaction = std::max(1L, long(humanLike_.reactionSeconds * 60.0f + 0.5f));
        if ((next != seenPlatform_ || pickup != seenPickup_.get()) &&
            (frame_ - inViewSince_[size_t(next)] >= reaction || seenPlatform_ < 0)) {
            seenPlatform_ = next;
            seenPickup_ = pickup;
            aimError_ = std::normal_distribution<float>(0.0f, humanLike_.aimErrorDegrees)(rng_);
            aimFrames_ = 0;
        }
        // A person who misses corrects: a fresh error once a hop (about half a second) on the same
        // target.
        if (++aimFrames_ >= 30) {
            aimFrames_ = 0;
            aimError_ = std::normal_distribution<float>(0.0f, humanLike_.aimErrorDegrees)(rng_);
        }
        next = seenPlatform_;
        pickup = seenPickup_.get();
        if (pickup && !pickup->activeSelf()) pickup = nullptr;
        if (next < 0 || next >= int(base->platforms.size()) || !base->platforms[size_t(next)]) return;
        maxTurn = humanLike_.maxTurnDegreesPerSecond / 60.0f;
    }

    // The first pickup below the next platform. In a fast fall the bot looks one platform further:
    // once the ball is over the platform above the pickup's, a fall of four units a frame leaves it
    // two frames to turn a landing under the ball before it is level with that platform, too few to
    // end the chain there.
    const engine::GameObject* below = nullptr;
    const bool fastFall = !human_ && ball->rb && ball->rb->velocity.y < -kFastFall;
    for (int p = next + 1; aimAtPickups_ && !MeansToDie() && !below && p <= next + (fastFall ? 2 : 1) &&
                           p < int(base->platforms.size());
         ++p)
        if (base->platforms[size_t(p)]) below = NextPickup(*base->platforms[size_t(p)], ballPos.y, true);
    float turn = TurnFor(*base->platforms[size_t(next)], pickup, below, ballAngle);
    if (human_) turn = std::clamp(turn + aimError_, -maxTurn, maxTurn);

    // Turning the tower by +yaw moves its points clockwise seen from above (world angle − yaw), and a
    // drag of dx pixels turns it by −dx / width × rotateSpeed.
    const float width = float(engine::Screen::width());
    const float pixelsPerDegree = width / std::max(1.0f, base->rotateSpeed);
    float dx = turn * pixelsPerDegree;
    if (std::fabs(turn) < (human_ ? 1.0f : 3.0f)) dx = 0.0f;
    // The whole drag it wants, as far as one press can go (from one side of the screen to the other).
    const float reach = width * 0.87f;
    float wanted = std::clamp(dx, -reach, reach);
    // A step never goes past the room a press in the middle leaves: on a narrow screen (a phone's
    // browser is 390 pixels across) a full-speed step would run out of room at once, every time.
    const float limit = std::max(1.0f, std::min(base->maxRotSpeed * 0.9f, width * 0.4f));
    dx = std::clamp(dx, -limit, limit);

    // While the ball is level with the next platform (in its gap, or about to land), a turn would
    // sweep a segment into it: onto its head, or a hazard into its side. The tower takes this frame's
    // drag in its update and turns during the next frame's physics, while the ball falls from where
    // it will be after this frame's to a frame below that.
    const float platformY = base->platforms[size_t(ball->currentPlayformId)]->transform().position().y;
    const float radius = kBallRadius * ball->transform().localScale().x;
    const float fall = ball->rb ? std::max(0.0f, -ball->rb->velocity.y) / 60.0f : 0.0f;
    const bool level =
        ballPos.y - 2.0f * fall < platformY + game::kRingThickness + radius && ballPos.y - fall > platformY - radius;
    // It holds still then, but stands ready: pressed where there is room for the whole turn it wants,
    // or, when it wants none, for the turn towards the pickup under the next platform, which may
    // leave it only two or three frames between the gap and the pickup.
    if (wanted == 0.0f && below && !pickup) {
        const glm::vec3 at = below->transform().position() - below->parent()->transform().position();
        const float after = Wrap180(ballAngle - WorldAngle(at) - turn);
        if (std::fabs(after) >= 3.0f) wanted = std::clamp(after * pixelsPerDegree, -reach, reach);
    }
    if (level) dx = 0.0f;

    if (!down_) {
        // Press on the lower screen, on the side that leaves the most room for the drag it wants
        // (the middle when it wants none); the drag starts next frame.
        down_ = true;
        at_ = {width * (wanted > 0.0f ? 0.08f : wanted < 0.0f ? 0.92f : 0.5f), float(engine::Screen::height()) * 0.3f};
        state.pointerDown = true;
        state.pointer = at_;
        lastAction = "press";
        return;
    }
    // Out of room for this step, or, while still, for the whole turn to come: let go where the
    // pointer is (no fling) and press again.
    const float room = dx != 0.0f ? dx : wanted;
    if (at_.x + room < width * 0.05f || at_.x + room > width * 0.95f) {
        down_ = false;
        state.pointerDown = false;
        lastAction = "release";
        return;
    }
    at_.x += dx;
    state.pointerDown = true;
    state.pointer = at_;
    if (dx != 0.0f) ++drags;
    lastAction = "drag";
}

}  // namespace bot
