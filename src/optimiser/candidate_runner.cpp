/*
 * Runs a layout's candidates either one after another on the caller's generator or through
 * ParallelRun, and hands each result to the BestKeeper in candidate order. ParallelRun shares one
 * mutex and condition variable among the caller's thread and its helpers, guarding the finished
 * slots, the pool of reusable states, the claim and commit indexes and the draws committed so far.
 * Workers claim candidates ahead of the commit point and fill them from a guessed generator start.
 * The caller's thread commits each finished slot in order, refilling it first when its guess
 * differs from the true start. The caller's generator is then skipped by the committed draws,
 * ending where the serial loop would.
 */
#include "optimiser/candidate_runner.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace trimora::automatic {

namespace {

// Runs the candidates on several threads. A candidate's random numbers start after all draws
// of the candidates before it, which are known only when those are done; each candidate is
// therefore computed from an assumed start (the pieces placed by the last finished candidate,
// times the candidates in between) and recomputed when the assumption was wrong. Results are
// taken strictly in candidate order on the caller's thread.
class ParallelRun {
public:
    // The window lets claims run at most 2 * threads candidates past the commit point. lastPlaced_
    // starts at pieceCount, so the first guesses assume every earlier candidate places every
    // piece.
    ParallelRun(const Problem& problem, int candidateCount, uint64_t baseState, int threads)
        : problem_(problem),
          count_(candidateCount),
          baseState_(baseState),
          threads_(threads),
          window_(2 * threads),
          finished_(candidateCount),
          lastPlaced_(problem.pieceCount) {}

    ~ParallelRun() { StopHelpers(); }

    // The caller's thread loops over three choices: commit the next candidate when its slot is
    // filled, claim one itself when the window allows, or wait. It returns the draws of all
    // committed candidates.
    uint64_t Run(BestKeeper& keeper, const CandidateProgress& progress,
                 const std::atomic<bool>* cancel) {
        // Only threads - 1 helpers are started, because the caller's thread also claims work.
        for (int t = 1; t < threads_; ++t) helpers_.emplace_back([this] { HelperLoop(); });
        CandidateFiller filler(problem_);
        while (true) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (commitIndex_ >= count_) break;
            // A helper's exception is raised here on the caller's thread; the destructor then
            // stops and joins the remaining helpers.
            if (failure_) std::rethrow_exception(failure_);
            if (finished_[commitIndex_]) {
                const int c = commitIndex_;
                std::unique_ptr<CandidateState> state = std::move(finished_[c]);
                // All candidates before c are committed by now, so this is c's exact start and a
                // refill with it is final.
                const uint64_t draws = committedDraws_;
                lock.unlock();
                // Candidates 0 and 1 ignore the draws, so their start never matters.
                if (c >= 2 && state->startDraw != draws) Compute(filler, c, draws, *state);
                const int64_t placed = state->placedCount;
                // The state Offer hands back goes to the pool, where ClaimAndCompute reuses it.
                std::unique_ptr<CandidateState> spare = keeper.Offer(c, std::move(state));
                lock.lock();
                if (spare) pool_.push_back(std::move(spare));
                // Each placement draws one number, so the next candidate starts after this many
                // more draws.
                committedDraws_ += static_cast<uint64_t>(placed);
                lastPlaced_ = placed;
                ++commitIndex_;
                lock.unlock();
                cv_.notify_all();
                if (progress) progress(c);
                // Cancel is checked only after the candidate is offered and reported, so the
                // keeper has seen it.
                if (cancel != nullptr && cancel->load()) {
                    cancelled_ = true;
                    break;
                }
                continue;
            }
            if (CanClaim()) {
                ClaimAndCompute(filler, lock);
                continue;
            }
            // The wait is woken by a finished claim, a stored failure, or a commit that moves the
            // window on.
            cv_.wait(lock,
                     [&] { return failure_ || finished_[commitIndex_] != nullptr || CanClaim(); });
        }
        StopHelpers();
        return committedDraws_;
    }

    bool Cancelled() const { return cancelled_; }

private:
    // At most window_ candidates past commitIndex_ are claimed but not yet committed.
    bool CanClaim() const { return nextClaim_ < count_ && nextClaim_ < commitIndex_ + window_; }

    // A fresh generator from the base state, skipped by startDraw, makes the result depend only on
    // c and startDraw. Storing the start lets Run compare it with the true one.
    void Compute(CandidateFiller& filler, int c, uint64_t startDraw, CandidateState& state) {
        LayoutRandom random(baseState_);
        random.Skip(startDraw);
        filler.FillCandidate(c, random, state);
        state.startDraw = startDraw;
    }

    // Called with the lock held; returns with it held.
    void ClaimAndCompute(CandidateFiller& filler, std::unique_lock<std::mutex>& lock) {
        const int c = nextClaim_++;
        // The guess assumes each uncommitted earlier candidate places as many pieces as the last
        // committed one. For example, with 1000 committed draws, commitIndex_ 3, lastPlaced_ 40
        // and c 5: 1000 + 2 * 40 = 1080.
        const uint64_t start =
            committedDraws_ + static_cast<uint64_t>(c - commitIndex_) * lastPlaced_;
        std::unique_ptr<CandidateState> state;
        if (!pool_.empty()) {
            state = std::move(pool_.back());
            pool_.pop_back();
        } else {
            state = std::make_unique<CandidateState>();
        }
        // The fill runs unlocked, so other threads can commit and claim meanwhile.
        lock.unlock();
        Compute(filler, c, start, *state);
        lock.lock();
        finished_[c] = std::move(state);
        cv_.notify_all();
    }

    void HelperLoop() {
        try {
            CandidateFiller filler(problem_);
            std::unique_lock<std::mutex> lock(mutex_);
            while (true) {
                // A helper returns once every candidate is claimed, or on stop.
                cv_.wait(lock, [&] { return stop_ || nextClaim_ >= count_ || CanClaim(); });
                if (stop_ || nextClaim_ >= count_) return;
                ClaimAndCompute(filler, lock);
            }
        } catch (...) {
            // Only one exception is kept; Run rethrows it.
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::current_exception();
            cv_.notify_all();
        }
    }

    // After joining, the helper list is cleared, so the destructor's second call has nothing to
    // join.
    void StopHelpers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        for (std::thread& t : helpers_)
            if (t.joinable()) t.join();
        helpers_.clear();
    }

    const Problem& problem_;
    const int count_;
    const uint64_t baseState_;
    const int threads_;
    const int window_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::thread> helpers_;
    std::vector<std::unique_ptr<CandidateState>> finished_;
    std::vector<std::unique_ptr<CandidateState>> pool_;
    int nextClaim_ = 0;
    int commitIndex_ = 0;
    uint64_t committedDraws_ = 0;
    int64_t lastPlaced_;
    bool stop_ = false;
    bool cancelled_ = false;
    std::exception_ptr failure_;
};

}  // namespace

bool RunCandidates(const Problem& problem, int count, LayoutRandom& random,
                   const CandidateProgress& progress, int threads, BestKeeper& keeper,
                   const std::atomic<bool>* cancel) {
    // The serial path draws straight from the caller's generator.
    if (threads == 1) {
        CandidateFiller filler(problem);
        auto state = std::make_unique<CandidateState>();
        for (int c = 0; c < count; ++c) {
            filler.FillCandidate(c, random, *state);
            state = keeper.Offer(c, std::move(state));
            // When the keeper hands no state back, a new one is made for the next candidate.
            if (!state) state = std::make_unique<CandidateState>();
            if (progress) progress(c);
            if (cancel != nullptr && cancel->load()) return false;
        }
        return true;
    }
    // The parallel run works from a copy of the generator's state. On cancel, only the committed
    // candidates' draws are skipped, just as the serial loop stops after the cancelled candidate.
    ParallelRun run(problem, count, random.State(), threads);
    random.Skip(run.Run(keeper, progress, cancel));
    return !run.Cancelled();
}

}  // namespace trimora::automatic
