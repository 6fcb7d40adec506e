/*
 * Turns a queued task's IRequest into an HTTP request, sends it through the shared client and
 * reports the outcome to the task's callbacks. RequestAsync joins the URL, GetWebRequest picks
 * verb, body and response buffer, and SendRequestAsync logs the call and may swap in a JSON body
 * before sending. The client's callback then enters Complete, which calls OnFailure and throws, or
 * calls OnComplete. The request's headers must be filled before RequestAsync, since nothing here
 * calls SetHeaders.
 */
#include "web/NetworkHelper.hpp"

#include <stdexcept>

#include "engine/http/HttpClient.hpp"
#include "engine/log/Log.hpp"
#include "web/CredentialHeaders.hpp"
#include "web/MultipartRequest.hpp"

namespace Kestrane::Network {
namespace {

#ifdef NDEBUG
bool debugMode = false;
#else
bool debugMode = true;
#endif

// Text that is not valid UTF-8 is written with each bad byte replaced by U+FFFD (as the message
// client's dump does), so no body can make a request fail before it is sent.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Strings are shown without JSON quotes and null as nothing; other values are dumped, so 5 gives 5
// and a list gives its JSON text.
std::string ValueText(const nlohmann::ordered_json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return Dump(value);
}

}  // namespace

// Shared scratch text for the two header logs; each clears it after writing, so the next log
// starts empty.
std::string NetworkHelper::logStringBuilder;

bool NetworkHelper::IsDebugMode() { return debugMode; }
void NetworkHelper::SetDebugMode(bool enabled) { debugMode = enabled; }

void NetworkHelper::RequestAsync(const std::string& hostUrl, const std::shared_ptr<NetworkTask>& task) {
    std::string url = hostUrl;
    // Joined without a separator: a base URL ending in "/" plus "/html/channel2.php" would hold
    // two slashes.
    if (auto endPoint = task->Request()->EndPoint()) url += *endPoint;
    SendRequestAsync(task, url);
}

std::shared_ptr<engine::HttpRequest> NetworkHelper::GetWebRequest(IRequest& req, const std::string& url) {
    // Multipart requests are recognised by their dynamic type; POST and PATCH then skip the form
    // body and leave body and response buffer to PreSend.
    auto* multipart = dynamic_cast<MultipartRequest*>(&req);
    std::shared_ptr<engine::HttpRequest> request;
    switch (req.Method()) {
        case HttpMethod::GET:
            request = std::make_shared<engine::HttpRequest>("GET", url);
            request->UseResponseBuffer();
            break;
        case HttpMethod::POST:
            if (multipart) {
                request = std::make_shared<engine::HttpRequest>("post", url);
            } else {
                request = std::make_shared<engine::HttpRequest>("POST", url);
                engine::UrlEncodedForm form = req.ToForm();
                if (!form.empty()) request->SetBody(form.data(), form.contentType());
                request->UseResponseBuffer();
            }
            break;
        case HttpMethod::PUT:
            request = std::make_shared<engine::HttpRequest>("PUT", url);
            request->SetBody(req.ToForm().data());
            request->UseResponseBuffer();
            break;
        case HttpMethod::PATCH:
            request = std::make_shared<engine::HttpRequest>("patch", url);
            if (!multipart) {
                request->SetBody(req.ToForm().data(), engine::UrlEncodedForm::kContentType);
                request->UseResponseBuffer();
            }
            break;
        case HttpMethod::DELETE: request = std::make_shared<engine::HttpRequest>("DELETE", url); break;
        default:
            // Reached only by a value cast from outside the enumeration, such as 5; the throw
            // leaves through RequestAsync before anything is sent.
            throw std::out_of_range("Method value " + std::to_string(static_cast<std::int32_t>(req.Method())) +
                                    " is out of range (0-4) for " + url);
    }
    for (const auto& [name, value] : req.Headers) request->SetRequestHeader(name, value);
    // Runs last, so PreSend sees a request that already has its verb, URL and headers.
    if (multipart) multipart->PreSend(*request);
    return request;
}

void NetworkHelper::SendRequestAsync(const std::shared_ptr<NetworkTask>& task, const std::string& url) {
    IRequest& req = *task->Request();
    std::shared_ptr<engine::HttpRequest> request = GetWebRequest(req, url);

    engine::Log::Info("[{0}] Requset:{1}", GetStringValue(req.Method()), url);
    engine::Log::Info("Header=========");
    for (const auto& [name, value] : req.Headers) {
        if (name.empty() || value.empty()) continue;
        request->SetRequestHeader(name, value);
        engine::Log::Info(name + ":" + LoggedHeaderValue(name, value));
    }
    engine::Log::Info("Body=========");
    for (const auto& [name, value] : req.Body) engine::Log::Info(name + ":" + ValueText(value));

    auto contentType = req.Headers.find("Content-Type");
    // The header name must match exactly, while the value only has to contain "json", so
    // "application/json; charset=utf-8" qualifies. GET never gets a JSON body.
    if (contentType != req.Headers.end() && contentType->second.find("json") != std::string::npos &&
        req.Method() != HttpMethod::GET) {
        std::string text;
        // With no fields the text stays empty rather than becoming "{}".
        if (!req.Body.empty()) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const auto& [name, value] : req.Body) object[name] = value;
            text = Dump(object);
        }
        engine::Log::Info("======RequestRaw:" + text);
        // The Content-Type header set above is what the server is told.
        request->SetBody(text);
    }

    // The lambda holds the task by shared pointer, keeping it and its callbacks alive until the
    // response arrives.
    engine::HttpClient::Shared().Send(request, [task](engine::HttpRequest& done) { Complete(task, done); });
}

void NetworkHelper::Complete(const std::shared_ptr<NetworkTask>& task, engine::HttpRequest& request) {
    PrintWebRequestLog(request);
    if (request.isNetworkError() || request.isHttpError()) {
        if (task->OnFailure) {
            // An exception from OnFailure is logged and swallowed here, so the NetworkException
            // below is thrown whether or not the callback succeeds. OnComplete has no such guard:
            // what it throws passes on to the caller.
            try {
                task->OnFailure(request);
            } catch (const std::exception& error) {
                engine::Log::Error("{}", error.what());
            }
        }
        throw std::runtime_error("NetworkException");
    }
    engine::Log::Info("===========>>Respond:" + engine::LogText(request.responseText()));
    if (task->OnComplete) task->OnComplete(request);
}

void NetworkHelper::PrintWebRequestLog(const engine::HttpRequest& request) {
    if (!IsDebugMode()) return;
    engine::Log::Warning("[{0}] {1}", request.method(), request.url());
    // Only 200 is logged as Info, so a 204 appears as Error; this affects the log level alone, as
    // Complete judges failure by the request's own error flags.
    auto level = request.responseCode() == 200 ? engine::LogLevel::Info : engine::LogLevel::Error;
    engine::Log::Write(level, "Response Code : " + std::to_string(request.responseCode()));
    if (request.HasResponseBuffer()) engine::Log::Write(level, engine::LogText(request.responseText()));
    if (!request.responseHeaders().empty()) {
        for (const auto& [name, value] : request.responseHeaders()) {
            logStringBuilder += name + ": [" + LoggedHeaderValue(name, value) + "]\n";
        }
        engine::Log::Info(logStringBuilder);
        logStringBuilder.clear();
    }
}

void NetworkHelper::PrintHeadersLog(const HeaderMap& headers) {
    if (!IsDebugMode()) return;
    for (const auto& [name, value] : headers) logStringBuilder += name + ": [" + LoggedHeaderValue(name, value) + "]\n";
    engine::Log::Info(logStringBuilder);
    logStringBuilder.clear();
}

}  // namespace Kestrane::Network
