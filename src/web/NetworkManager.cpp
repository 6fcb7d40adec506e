/*
 * Queues tasks and starts at most one per Update, handing it to NetworkHelper. A start that throws
 * is settled through OnStartFailure, and a coroutine closes each start at the end of its frame.
 * The counter and the progress flag therefore describe starts, not exchanges still waiting for an
 * answer.
 */
#include "web/NetworkManager.hpp"

#include <stdexcept>

#include "engine/core/Runtime.hpp"
#include "engine/scene/ComponentRegistry.hpp"

#include "web/NetworkHelper.hpp"

namespace Kestrane::Network {
namespace {

std::string& HostUrlSetting() {
    // Built on first use, so the setting can be read or changed even during static initialization.
    static std::string url = "https://api.example.com/html";
    return url;
}

}  // namespace

const std::string& NetworkManager::HostUrl() { return HostUrlSetting(); }
void NetworkManager::SetHostUrl(std::string url) { HostUrlSetting() = std::move(url); }

void NetworkManager::Awake() {
    if (auto* existing = Instance(); existing != nullptr && existing != this) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

void NetworkManager::EnqueueTask(std::shared_ptr<IRequest> request, NetworkTask::Completion callback) {
    Queue(std::make_shared<NetworkTask>(std::move(request), std::move(callback)));
}

void NetworkManager::Queue(const std::shared_ptr<NetworkTask>& task) {
    // The headers are already filled in, because the constructor of NetworkTask has called
    // SetHeaders.
    const HeaderMap& headers = task->Request()->Headers;
    for (const auto& [name, value] : headers) {
        if (value.empty()) {
            std::string endPoint = task->Request()->EndPoint().value_or("");
            throw std::invalid_argument("header \"" + name + "\" of the request to \"" + endPoint + "\" has no value");
        }
    }
    if (!headers.empty()) NetworkHelper::PrintHeadersLog(headers);
    tasks.push_back(task);
}

void NetworkManager::Update() {
    if (tasks.empty()) return;
    std::shared_ptr<NetworkTask> task = std::move(tasks.front());
    // The task leaves the queue before it starts, so a failure handler that queues another request
    // finds the queue consistent, and a failed task is not tried again.
    tasks.pop_front();
    SendAsyncProcedurally(task);
}

// A start that fails is logged and settles whoever waits for the task; either way the start is
// over at the end of this frame, so InProgress cannot stay raised by a task that never went out.
void NetworkManager::SendAsyncProcedurally(const std::shared_ptr<NetworkTask>& task) {
    inProgress = true;
    ++networkCount;
    try {
        std::optional<std::string> host = task->Request()->Host();
        // The base URL is read at the start, so SetHostUrl also affects tasks that are already
        // queued.
        NetworkHelper::RequestAsync(host ? *host : HostUrl(), task);
    } catch (const std::exception& error) {
        engine::Log::Error("{}", error.what());
        if (task->OnStartFailure) {
            const std::string endPoint = task->Request()->EndPoint().value_or("");
            // If a handler's exception escaped, the coroutine below would not start and
            // networkCount would stay one too high.
            try {
                task->OnStartFailure(
                    WebRequestError(0, "the request to \"" + endPoint + "\" could not be started: " + error.what()));
            } catch (const std::exception& handlerError) {
                engine::Log::Error("{}", handlerError.what());
            }
        }
    }
    StartCoroutine(FinishStartAtEndOfFrame());
}

engine::Routine NetworkManager::FinishStartAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    --networkCount;
    // With two tasks queued, the first frame ends with a count of 0 but one task waiting, so the
    // flag stays up; the second frame ends with both empty and lowers it.
    if (networkCount <= 0 && tasks.empty()) inProgress = false;
}

}  // namespace Kestrane::Network

YUT_COMPONENT(Kestrane::Network::NetworkManager);
