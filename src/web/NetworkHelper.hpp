#pragma once
// Turns one queued task into an HTTP exchange: builds the HTTP request from the task's description
// (method, form / JSON / multipart body, headers), writes the request to the log, sends it without
// blocking and, when the exchange has finished on the main thread, logs the response and hands the
// finished request to the task. A failed exchange (no response, or a status of 400 and above) tells
// the task through OnFailure and is then raised as "NetworkException".
//
// Request lines are logged in every build; the response dump and the header dump only in debug mode.
// Credential header values are redacted in every line.
#include <memory>
#include <string>

#include "engine/http/HttpRequest.hpp"
#include "web/IRequest.hpp"
#include "web/NetworkTask.hpp"

namespace Kestrane::Network {

class NetworkHelper {
public:
    // A debug build, unless changed by SetDebugMode.
    static bool IsDebugMode();
    static void SetDebugMode(bool enabled);

    // Sends the task to hostUrl + its end point. Returns once the request is on its way.
    static void RequestAsync(const std::string& hostUrl, const std::shared_ptr<NetworkTask>& task);
    static void SendRequestAsync(const std::shared_ptr<NetworkTask>& task, const std::string& url);

    // The HTTP request for `req` by its method; std::out_of_range for a method outside the enumeration.
    static std::shared_ptr<engine::HttpRequest> GetWebRequest(IRequest& req, const std::string& url);

    static void PrintWebRequestLog(const engine::HttpRequest& request);
    static void PrintHeadersLog(const HeaderMap& headers);

private:
    static void Complete(const std::shared_ptr<NetworkTask>& task, engine::HttpRequest& request);

    // Assembles multi-line log entries; emptied after each. Main thread only.
    static std::string logStringBuilder;
};

}  // namespace Kestrane::Network
