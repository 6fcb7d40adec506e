#include "web/MultipartRequest.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"

#include "engine/http/HttpClient.hpp"
#include "support/HttpPump.hpp"
#include "support/WebRequests.hpp"
#include "support/WebTestServer.hpp"

namespace Kestrane::Network {
namespace {

using support::TestMultipartRequest;

engine::Bitmap Picture() {
    engine::Bitmap picture(2, 2);
    picture.SetPixel(1, 1, {10, 20, 30, 255});
    return picture;
}

class MultipartRequestTest : public ::testing::Test {
protected:
    engine::Runtime runtime;  // its HTTP client is the one polled by hand here
    // The HTTP client is shared by the whole process, so requests still pending must not run on
    // into the next test.
    void TearDown() override { engine::HttpClient::Shared().CancelAll(); }

    void Run(std::shared_ptr<IRequest> request) {
        bool done = false;
        auto task = std::make_shared<NetworkTask>(std::move(request), [&](engine::HttpRequest&) { done = true; });
        NetworkHelper::RequestAsync(server.BaseUrl(), task);
        // The completion callback sets the flag while HTTP work is pumped here, so waiting without
        // pumping would not do.
        ASSERT_TRUE(support::PumpHttpUntil([&] { return done; }));
    }

    support::WebTestServer server;
};

TEST_F(MultipartRequestTest, AddImageSendsPngFileSectionsTheServerParses) {
    for (HttpMethod method : {HttpMethod::POST, HttpMethod::PATCH}) {
        SCOPED_TRACE(GetStringValue(method));
        auto request = std::make_shared<TestMultipartRequest>(method);
        request->AddImage("photo", Picture());
        request->AddImage("avatar", engine::Bitmap(1, 1));
        Run(request);

        auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, GetStringValue(method));
        EXPECT_EQ(seen.path, "/upload");
        ASSERT_TRUE(seen.multipart);
        EXPECT_EQ(seen.multipartError, "");
        ASSERT_EQ(seen.parts.size(), 2u);
        EXPECT_EQ(seen.parts[0].name, "photo");
        EXPECT_EQ(seen.parts[0].fileName, "photo.png");
        EXPECT_EQ(seen.parts[0].contentType, "image/png");
        // Encoding an equal picture again gives the expected bytes, so the part must carry the PNG
        // data unaltered.
        auto png = Picture().EncodeToPNG();
        EXPECT_EQ(seen.parts[0].content, std::string(png.begin(), png.end()));
        EXPECT_EQ(seen.parts[1].fileName, "avatar.png");
    }
}

TEST_F(MultipartRequestTest, PreSendEndsTheBodyWithTheClosingDelimiterAndAddsAResponseBuffer) {
    TestMultipartRequest request;
    request.AddImage("photo", Picture());
    engine::HttpRequest http("post", "http://127.0.0.1/upload");
    request.PreSend(http);

    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(http.bodyContentType().rfind(prefix, 0), 0u) << http.bodyContentType();
    std::string boundary = http.bodyContentType().substr(prefix.size());
    EXPECT_FALSE(boundary.empty());
    std::string body(http.body().begin(), http.body().end());
    // The closing delimiter is the boundary with two dashes on both sides, after a line break that
    // ends the last section.
    std::string closing = "\r\n--" + boundary + "--";
    ASSERT_GE(body.size(), closing.size());
    EXPECT_EQ(body.substr(body.size() - closing.size()), closing);
    // The first delimiter has no line break before it, so the body must start directly with the
    // dashes.
    EXPECT_EQ(body.rfind("--" + boundary + "\r\n", 0), 0u);
    EXPECT_TRUE(http.HasResponseBuffer());
}

TEST_F(MultipartRequestTest, WithoutSectionsNothingChanges) {
    TestMultipartRequest request;
    engine::HttpRequest http("post", "http://127.0.0.1/upload");
    request.PreSend(http);
    EXPECT_FALSE(http.HasBody());
    EXPECT_FALSE(http.HasResponseBuffer());

    Run(std::make_shared<TestMultipartRequest>());
    auto seen = server.Requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_FALSE(seen.multipart);
    EXPECT_EQ(seen.body, "");
    EXPECT_FALSE(seen.Header("Content-Type").has_value());
}

TEST_F(MultipartRequestTest, JsonRuleReplacesTheMultipartBody) {
    auto request = std::make_shared<TestMultipartRequest>();
    request->AddImage("photo", Picture());
    // With a JSON content type the Body fields are sent as the payload and the image added above
    // is dropped.
    request->Headers["Content-Type"] = "application/json";
    request->Body["id"] = 5;
    Run(request);
    auto seen = server.Requests().back();
    EXPECT_FALSE(seen.multipart);
    EXPECT_EQ(seen.body, R"({"id":5})");
}

}  // namespace
}  // namespace Kestrane::Network
