#include "ruvo/documents/document_batch.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "flow_run.h"
#include "flow_workspace.h"
#include "ruvo/documents/copy_plan.h"
#include "ruvo/platform/path_style.h"
#include "ruvo/thread_sync.h"

namespace ruvo::documents {
namespace {

// Two documents at a time keep both cores of a small machine busy while one of them waits
// for its sync, and bound memory at two workspaces (five pieces each) when large documents
// come along; one large document already uses every core by itself.
constexpr unsigned kMostDocumentsAtOnce = 2;

unsigned DocumentsAtOnce(std::size_t documents) {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return static_cast<unsigned>(
        std::min<std::size_t>({cores, kMostDocumentsAtOnce, std::max<std::size_t>(1, documents)}));
}

// Two documents whose copies would take one name must not be handled at once: what one after
// the other gives depends on which comes first, and the later one must find the earlier one's
// copy among the batch's kept files. Empty for a document the name rules refuse.
std::string CopyName(Operation operation, const std::string& path) {
    return CaselessFileName(PlanCopy(operation, path, platform::NativePathStyle()).copyPath);
}

// Short of memory beyond the pieces, which the flow itself reports, a document still gets its
// outcome: a thread of the batch never ends the program. The outcome cannot hide a deletion, as
// no memory is asked for between a document's deletion and the end of its flow.
DocumentOutcome RunFlowOrOutOfMemory(Operation operation, const platform::DocumentPlace& place,
                                     std::string_view password, const FlowOptions& options,
                                     FlowWorkspace& workspace, KeptFiles& kept) {
    try {
        return RunFlow(operation, place, password, options, workspace, kept);
    } catch (const std::bad_alloc&) {
        return {.operation = operation, .failure = {.fault = Fault::OutOfMemory}};
    }
}

class Batch {
public:
    Batch(Operation operation, const std::vector<platform::DocumentPlace>& places,
          std::string_view password, const FlowOptions& options, const BatchCallbacks& callbacks,
          const std::vector<std::string>& keep)
        : operation_(operation),
          places_(places),
          password_(password),
          options_(options),
          callbacks_(callbacks),
          kept_(keep),
          outcomes_(places.size()) {
        copyNames_.reserve(places.size());
        for (const platform::DocumentPlace& place : places) {
            copyNames_.push_back(CopyName(operation, place.path));
        }
    }

    void Run() {
        std::vector<std::thread> workers;
        for (unsigned i = 0; i < DocumentsAtOnce(places_.size()); ++i) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (workers.empty()) {
            Work();  // no thread to be had: one after the other, here
        }
        GiveOutcomes();
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

private:
    // Takes the next document not yet handled, once every earlier one whose copy would take
    // the same name has been.
    std::optional<std::size_t> Claim() {
        std::unique_lock lock(mutex_);
        if (next_ == places_.size()) {
            return std::nullopt;
        }
        const std::size_t index = next_++;
        inFlight_.push_back(index);
        changed_.wait(lock, [&] {
            return copyNames_[index].empty() ||
                   std::none_of(inFlight_.begin(), inFlight_.end(), [&](std::size_t other) {
                       return other < index && copyNames_[other] == copyNames_[index];
                   });
        });
        return index;
    }

    void Work() {
        FlowWorkspace workspace;
        while (const std::optional<std::size_t> index = Claim()) {
            FlowOptions options = options_;
            // One run, one derivation of the strong format's key, unless the caller's run is
            // longer than the batch.
            if (options.strongKeys == nullptr) {
                options.strongKeys = &strongKeys_;
            }
            options.progress = {};
            if (callbacks_.progress) {
                options.progress = [this, i = *index](std::int64_t done, std::int64_t total) {
                    callbacks_.progress(i, done, total);
                };
            }
            DocumentOutcome outcome = RunFlowOrOutOfMemory(operation_, places_[*index], password_,
                                                           options, workspace, kept_);
            {
                const std::lock_guard lock(mutex_);
                outcomes_[*index] = std::move(outcome);
                inFlight_.erase(std::find(inFlight_.begin(), inFlight_.end(), *index));
            }
            changed_.notify_all();
        }
    }

    void GiveOutcomes() {
        for (std::size_t index = 0; index < places_.size(); ++index) {
            DocumentOutcome outcome;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return outcomes_[index].has_value(); });
                outcome = std::move(*outcomes_[index]);
                outcomes_[index].reset();
            }
            if (callbacks_.finished) {
                callbacks_.finished(index, outcome);
            }
        }
    }

    Operation operation_;
    const std::vector<platform::DocumentPlace>& places_;
    std::string_view password_;
    const FlowOptions& options_;
    StrongKeys strongKeys_;
    const BatchCallbacks& callbacks_;
    std::vector<std::string> copyNames_;  // by document, as CopyName gives them
    KeptFiles kept_;  // never replaced: those the caller keeps, then every copy written

    Mutex mutex_;
    ConditionVariable changed_;
    std::size_t next_ = 0;                                  // the first document not yet claimed
    std::vector<std::size_t> inFlight_;                     // claimed and not yet handled
    std::vector<std::optional<DocumentOutcome>> outcomes_;  // handled, not yet given
};

}  // namespace

void HandleDocuments(Operation operation, const std::vector<platform::DocumentPlace>& places,
                     std::string_view password, const FlowOptions& options,
                     const BatchCallbacks& callbacks, const std::vector<std::string>& keep) {
    Batch(operation, places, password, options, callbacks, keep).Run();
}

void HandleDocuments(Operation operation, const std::vector<std::string>& paths,
                     std::string_view password, const FlowOptions& options,
                     const BatchCallbacks& callbacks, const std::vector<std::string>& keep) {
    std::vector<platform::DocumentPlace> places;
    places.reserve(paths.size());
    std::transform(paths.begin(), paths.end(), std::back_inserter(places), platform::PlaceOfPath);
    HandleDocuments(operation, places, password, options, callbacks, keep);
}

}  // namespace ruvo::documents
