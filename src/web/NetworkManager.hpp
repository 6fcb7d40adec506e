#pragma once
// The entry point of the web API client, a scene singleton of the boot scene that survives every
// scene load. Callers hand it request descriptions with
// what to do with the answer; it queues them and starts one per frame, in queue order, on the main
// thread. Three ways of calling:
//
//   manager->EnqueueTask(request, [](engine::HttpRequest& done) { ... });            // raw, success only
//   manager->EnqueueTask<Profile>(request, [](Profile p) { ... }, [](const WebRequestError& e) { ... });
//   engine::Pending<Profile> profile = manager->SendAsync<Profile>(request);        // co_await profile
//
// A typed answer is the response text read as JSON into T (T needs a nlohmann from_json). The typed
// forms always settle: a status other than 200, a failed exchange, a task that could not be started
// (status 0) or a text that is not valid JSON for T end in the error handler / the pending result's
// error (a WebRequestError carrying the status). A start that fails ends its start like any other:
// NetworkCount goes down again and the queue goes on.
#include <nlohmann/json.hpp>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "common/SingletonComponent.hpp"
#include "engine/core/Pending.hpp"
#include "engine/core/Routine.hpp"
#include "engine/http/HttpRequest.hpp"
#include "engine/log/Log.hpp"
#include "web/IRequest.hpp"
#include "web/NetworkTask.hpp"
#include "web/WebRequestError.hpp"

namespace Kestrane::Network {

class NetworkManager : public Kestrane::Common::SingletonComponent<NetworkManager> {
public:
    // The web API base URL (a setting; an HTTPS address whose path is "/html" by default).
    static const std::string& HostUrl();
    static void SetHostUrl(std::string url);

    // True from the start of a task's sending until the end of that frame, longer while more
    // tasks wait in the queue.
    bool InProgress() const { return inProgress; }
    std::size_t QueuedTaskCount() const { return tasks.size(); }
    int NetworkCount() const { return networkCount; }

    // Queues the request; `callback` gets the finished request when the exchange succeeded.
    // std::invalid_argument (and nothing queued) when a header has an empty value.
    void EnqueueTask(std::shared_ptr<IRequest> request, NetworkTask::Completion callback);

    template <class T>
    void EnqueueTask(std::shared_ptr<IRequest> request, std::function<void(T)> callback,
                     std::function<void(const WebRequestError&)> errorHandler);

    // Queues the request without checking its headers; the result settles when the exchange ends.
    template <class T>
    engine::Pending<T> SendAsync(std::shared_ptr<IRequest> request);

    void Update() override;

protected:
    // The web client serves the whole program: it keeps its object across scene loads, and a
    // second one (a boot scene loaded again) destroys its own object.
    void Awake() override;

private:
    void Queue(const std::shared_ptr<NetworkTask>& task);
    void SendAsyncProcedurally(const std::shared_ptr<NetworkTask>& task);
    engine::Routine FinishStartAtEndOfFrame();

    template <class T>
    static T Decode(const engine::HttpRequest& request);

    std::deque<std::shared_ptr<NetworkTask>> tasks;
    bool inProgress = false;
    int networkCount = 0;
};

// Reads the response text as JSON into T; WebRequestError (status 200) when it is not valid JSON for T.
template <class T>
T NetworkManager::Decode(const engine::HttpRequest& request) {
    try {
        return nlohmann::json::parse(request.responseText()).get<T>();
    } catch (const nlohmann::json::exception& error) {
        throw WebRequestError(request.responseCode(), "response of " + request.method() + " " + request.url() +
                                                          " is not valid JSON for the result: " + error.what());
    }
}

template <class T>
void NetworkManager::EnqueueTask(std::shared_ptr<IRequest> request, std::function<void(T)> callback,
                                 std::function<void(const WebRequestError&)> errorHandler) {
    auto task = std::make_shared<NetworkTask>(std::move(request), nullptr);
    task->OnComplete = [callback, errorHandler](engine::HttpRequest& done) {
        if (done.responseCode() == 200) {
            T value;
            try {
                value = Decode<T>(done);
            } catch (const WebRequestError& error) {
                if (errorHandler) errorHandler(error);
                throw;
            }
            if (callback) callback(std::move(value));
        } else if (errorHandler) {
            errorHandler(WebRequestError(done.responseCode(), done.error()));
        }
    };
    task->OnFailure = [errorHandler](engine::HttpRequest& done) {
        if (errorHandler) errorHandler(WebRequestError(done.responseCode(), done.error()));
    };
    task->OnStartFailure = errorHandler;
    Queue(task);
}

template <class T>
engine::Pending<T> NetworkManager::SendAsync(std::shared_ptr<IRequest> request) {
    engine::Pending<T> result;
    auto task = std::make_shared<NetworkTask>(std::move(request), nullptr);
    task->OnComplete = [result](engine::HttpRequest& done) mutable {
        engine::Log::Info("status: {0}", done.responseCode());
        if (done.responseCode() == 200) {
            try {
                result.SetResult(Decode<T>(done));
            } catch (const WebRequestError&) {
                result.SetError(std::current_exception());
                throw;
            }
        } else {
            result.SetError(std::make_exception_ptr(WebRequestError(done.responseCode(), done.error())));
        }
    };
    task->OnFailure = [result](engine::HttpRequest& done) mutable {
        result.SetError(std::make_exception_ptr(WebRequestError(done.responseCode(), done.error())));
    };
    task->OnStartFailure = [result](const WebRequestError& error) mutable {
        result.SetError(std::make_exception_ptr(error));
    };
    tasks.push_back(std::move(task));
    return result;
}

}  // namespace Kestrane::Network
