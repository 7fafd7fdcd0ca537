// A player reporting faster than games can end is slowed down, and so is an address signing in
// over and over; both are told when to come back.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "RedisProcesses.h"

namespace boardtest {
namespace {

TEST(RateLimit, ABurstOfReportsThenTooManyUntilTheBucketRefills) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    Service service(redis);  // the service's own limits: a burst of 10, a token every 2 s
    auto c = service.client();
    Player ann = signIn(c, "Ann");
    Player bob = signIn(c, "Bob");
    for (int i = 0; i < 10; ++i) {
        auto res = postReport(c, ann, {newReportId(), 10 + i, now()});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << "report " << i << " of the burst";
    }
    std::string before = redis.fingerprint();
    auto over = postReport(c, ann, {newReportId(), 500, now()});
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 429);
    int wait = std::atoi(over->get_header_value("Retry-After").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 2);
    EXPECT_EQ(redis.fingerprint(), before) << "a refused report changed the store";
    // Another player has a bucket of their own.
    EXPECT_EQ(postReport(c, bob, {newReportId(), 5, now()})->status, 200);

    std::this_thread::sleep_for(std::chrono::seconds(wait));
    auto later = postReport(c, ann, {newReportId(), 500, now()});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->status, 200) << later->body;
    EXPECT_EQ(nlohmann::json::parse(later->body)["best"], 500);
}

TEST(RateLimit, SignInsPerAddressAreLimited) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    ServiceOptions o;
    o.signInsPerMinute = 3;
    Service service(redis, o);
    auto c = service.client();
    for (int i = 0; i < 3; ++i) signIn(c, "Duck " + std::to_string(i));
    auto res = c.Post("/v1/players", R"({"name": "Duck 3"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
    int wait = std::atoi(res->get_header_value("Retry-After").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
}

}  // namespace
}  // namespace boardtest
