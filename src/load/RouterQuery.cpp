#include "load/RouterQuery.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace yut::load {
namespace {

constexpr std::size_t MAX_RESPONSE_BYTES = 16 * 1024;

struct Exchange : std::enable_shared_from_this<Exchange> {
    Exchange(asio::io_context& io, std::function<void(RouterQuery::Answer)> d) : socket(io), done(std::move(d)) {}

    void Fail(const std::string& what) {
        RouterQuery::Answer answer;
        answer.error = what;
        done(std::move(answer));
    }

    void ReadMore() {
        socket.async_read_some(asio::buffer(chunk),
                               [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
                                   self->response.append(self->chunk.data(), bytes);
                                   if (self->response.size() > MAX_RESPONSE_BYTES) {
                                       self->Fail("the router's answer is too long");
                                   } else if (error == asio::error::eof) {
                                       self->done(RouterQuery::Parse(self->response));
                                   } else if (error) {
                                       self->Fail("reading the router's answer failed: " + error.message());
                                   } else {
                                       self->ReadMore();
                                   }
                               });
    }

    asio::ip::tcp::socket socket;
    std::function<void(RouterQuery::Answer)> done;
    std::string request;
    std::string response;
    std::array<char, 2048> chunk{};
};

std::string Encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

void RouterQuery::Ask(asio::io_context& io, const asio::ip::tcp::endpoint& router, int64_t userId,
                      const std::string& name, const std::string& failed, std::function<void(Answer)> done) {
    auto exchange = std::make_shared<Exchange>(io, std::move(done));
    exchange->request = "GET /seat?user=" + std::to_string(userId) + "&name=" + Encode(name) +
                        (failed.empty() ? "" : "&failed=" + Encode(failed)) +
                        " HTTP/1.1\r\nHost: " + router.address().to_string() + "\r\nConnection: close\r\n\r\n";
    exchange->socket.async_connect(router, [exchange](const asio::error_code& error) {
        if (error) {
            exchange->Fail("the router cannot be reached: " + error.message());
            return;
        }
        asio::async_write(exchange->socket, asio::buffer(exchange->request),
                          [exchange](const asio::error_code& e, std::size_t) {
                              if (e) {
                                  exchange->Fail("asking the router failed: " + e.message());
                                  return;
                              }
                              exchange->ReadMore();
                          });
    });
}

RouterQuery::Answer RouterQuery::Parse(const std::string& response) {
    Answer answer;
    const auto lineEnd = response.find("\r\n");
    const auto bodyAt = response.find("\r\n\r\n");
    if (lineEnd == std::string::npos || bodyAt == std::string::npos || response.compare(0, 5, "HTTP/") != 0) {
        answer.error = "the router's answer is not HTTP";
        return answer;
    }
    const auto space = response.find(' ');
    answer.status = space < lineEnd ? std::atoi(response.c_str() + space + 1) : 0;
    const std::string body = response.substr(bodyAt + 4);
    if (answer.status != 200) {
        answer.error = body.empty() ? "the router answered " + std::to_string(answer.status) : body;
        while (!answer.error.empty() && answer.error.back() == '\n') answer.error.pop_back();
        return answer;
    }
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("host") || !json.contains("port") || !json.contains("token") ||
        !json["host"].is_string() || !json["port"].is_number_unsigned() || !json["token"].is_string()) {
        answer.error = "the router's answer has no host, port and token";
        return answer;
    }
    answer.host = json["host"].get<std::string>();
    answer.port = json["port"].get<uint16_t>();
    answer.token = json["token"].get<std::string>();
    answer.ok = answer.port != 0;
    if (!answer.ok) answer.error = "the router named port 0";
    return answer;
}

}  // namespace yut::load
