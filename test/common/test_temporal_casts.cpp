#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vellum;

namespace {

constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t MICROS_PER_DAY = 86400LL * MICROS_PER_SECOND;
const timestamp_t INF = timestamp_t::infinity();
const timestamp_t NINF = timestamp_t::ninfinity();

} // namespace

TEST(TemporalCast, DatesAndTimestamps) {
	timestamp_t ts;
	ASSERT_TRUE(TryCast::Operation(date_t(1), ts));
	EXPECT_EQ(ts.value, MICROS_PER_DAY);
	ASSERT_TRUE(TryCast::Operation(date_t::infinity(), ts));
	EXPECT_EQ(ts, INF);
	ASSERT_TRUE(TryCast::Operation(date_t::ninfinity(), ts));
	EXPECT_EQ(ts, NINF);

	date_t date;
	ASSERT_TRUE(TryCast::Operation(INF, date));
	EXPECT_EQ(date, date_t::infinity());
	ASSERT_TRUE(TryCast::Operation(NINF, date));
	EXPECT_EQ(date, date_t::ninfinity());
	ASSERT_TRUE(TryCast::Operation(timestamp_t(-1), date));
	EXPECT_EQ(date.days, -1);

	dtime_t time;
	EXPECT_FALSE(TryCast::Operation(INF, time));
	EXPECT_FALSE(TryCast::Operation(NINF, time));
	ASSERT_TRUE(TryCast::Operation(timestamp_t(-1), time));
	EXPECT_EQ(time.micros, MICROS_PER_DAY - 1);

	dtime_tz_t time_tz;
	EXPECT_FALSE(TryCast::Operation(INF, time_tz));
	ASSERT_TRUE(TryCast::Operation(timestamp_t(MICROS_PER_DAY + 5), time_tz));
	EXPECT_EQ(time_tz.time().micros, 5);
	EXPECT_EQ(time_tz.offset(), 0);

	timestamp_tz_t ts_tz;
	ASSERT_TRUE(TryCast::Operation(timestamp_t(42), ts_tz));
	EXPECT_EQ(ts_tz.value, 42);
}

TEST(TemporalCast, TimesAndTimeZones) {
	dtime_tz_t time_tz;
	ASSERT_TRUE(TryCast::Operation(dtime_t(7), time_tz));
	EXPECT_EQ(time_tz.bits, (uint64_t(7) << 24) | 57599);

	dtime_t time;
	ASSERT_TRUE(TryCast::Operation(dtime_tz_t(dtime_t(9), 3600), time));
	EXPECT_EQ(time.micros, 9);

	ASSERT_TRUE(TryCast::Operation(dtime_ns_t(1499), time));
	EXPECT_EQ(time.micros, 1);
	ASSERT_TRUE(TryCast::Operation(dtime_ns_t(1500), time));
	EXPECT_EQ(time.micros, 2);

	dtime_ns_t time_ns;
	ASSERT_TRUE(TryCast::Operation(dtime_t(3), time_ns));
	EXPECT_EQ(time_ns.micros, 3000);
	auto error = CaptureExpectedError([] {
		dtime_ns_t result;
		TryCast::Operation(dtime_t(std::numeric_limits<int64_t>::max() / 10), result);
	});
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "Could not convert TIME to TIME_NS");
}

TEST(TemporalCast, ValueConversionsBetweenPrecisionsTruncate) {
	timestamp_ms_t ms;
	ASSERT_TRUE(TryCast::Operation(timestamp_t(1500), ms));
	EXPECT_EQ(ms.value, 1);
	ASSERT_TRUE(TryCast::Operation(timestamp_t(-1500), ms));
	EXPECT_EQ(ms.value, -1);
	timestamp_sec_t sec;
	ASSERT_TRUE(TryCast::Operation(timestamp_t(-1999999), sec));
	EXPECT_EQ(sec.value, -1);
	timestamp_ns_t ns;
	ASSERT_TRUE(TryCast::Operation(timestamp_t(2), ns));
	EXPECT_EQ(ns.value, 2000);
	auto error = CaptureExpectedError([] {
		timestamp_ns_t result;
		TryCast::Operation(INF, result);
	});
	EXPECT_EQ(error.RawMessage(), "Could not convert TIMESTAMP to TIMESTAMP_NS");
}

TEST(TemporalCast, PrecisionOperatorsRoundAndKeepInfinities) {
	struct PrecisionCase {
		const char *name;
		std::function<timestamp_t(timestamp_t)> cast;
		int64_t input;
		int64_t expected;
	};
	std::vector<PrecisionCase> cases = {
	    {"us to ms", CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>, 1500, 2},
	    {"us to ms", CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>, 1499, 1},
	    {"us to ms", CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>, -1500, -2},
	    {"us to ms", CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>, -1499, -1},
	    {"us to s", CastTimestampUsToSec::Operation<timestamp_t, timestamp_t>, 2500000, 3},
	    {"us to s", CastTimestampUsToSec::Operation<timestamp_t, timestamp_t>, -2500000, -3},
	    {"us to ns", CastTimestampUsToNs::Operation<timestamp_t, timestamp_t>, -3, -3000},
	    {"ms to us", CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>, 7, 7000},
	    {"s to us", CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>, 7, 7000000},
	    {"ns to us", CastTimestampNsToUs::Operation<timestamp_t, timestamp_t>, -1999, -1},
	    {"ms to ns", CastTimestampMsToNs::Operation<timestamp_t, timestamp_t>, 2, 2000000},
	    {"s to ms", CastTimestampSecToMs::Operation<timestamp_t, timestamp_t>, 2, 2000},
	    {"s to ns", CastTimestampSecToNs::Operation<timestamp_t, timestamp_t>, 2, 2000000000},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::string(test_case.name) + " of " + std::to_string(test_case.input));
		EXPECT_EQ(test_case.cast(timestamp_t(test_case.input)).value, test_case.expected);
		EXPECT_EQ(test_case.cast(INF), INF);
		EXPECT_EQ(test_case.cast(NINF), NINF);
	}
}

TEST(TemporalCast, PrecisionOverflowsThrow) {
	struct OverflowCase {
		std::function<void()> cast;
		const char *message;
	};
	const timestamp_t huge(std::numeric_limits<int64_t>::max() / 10);
	std::vector<OverflowCase> cases = {
	    {[&] { CastTimestampUsToNs::Operation<timestamp_t, timestamp_t>(huge); },
	     "Could not convert Timestamp(US) to Timestamp(NS)"},
	    {[&] { CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(huge); },
	     "Could not convert Timestamp(MS) to Timestamp(US)"},
	    {[&] { CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(huge); },
	     "Could not convert Timestamp(S) to Timestamp(US)"},
	    {[&] { CastTimestampMsToTime::Operation<timestamp_t, dtime_t>(INF); }, "Can't get TIME of infinite TIMESTAMP"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		auto error = CaptureExpectedError(test_case.cast);
		EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}
}

TEST(TemporalCast, TimestampPrecisionsToDateAndTime) {
	EXPECT_EQ((CastTimestampMsToDate::Operation<timestamp_t, date_t>(INF)), date_t::infinity());
	EXPECT_EQ((CastTimestampSecToDate::Operation<timestamp_t, date_t>(NINF)), date_t::ninfinity());
	EXPECT_EQ((CastTimestampNsToDate::Operation<timestamp_t, date_t>(INF)), date_t::infinity());
	EXPECT_EQ((CastTimestampMsToDate::Operation<timestamp_t, date_t>(timestamp_t(-1))).days, -1);
	EXPECT_EQ((CastTimestampSecToDate::Operation<timestamp_t, date_t>(timestamp_t(86400))).days, 1);
	EXPECT_EQ((CastTimestampNsToDate::Operation<timestamp_t, date_t>(timestamp_t(-1))).days, 0);

	EXPECT_EQ((CastTimestampMsToTime::Operation<timestamp_t, dtime_t>(timestamp_t(-1))).micros, MICROS_PER_DAY - 1000);
	EXPECT_EQ((CastTimestampSecToTime::Operation<timestamp_t, dtime_t>(timestamp_t(61))).micros,
	          61 * MICROS_PER_SECOND);
	EXPECT_EQ((CastTimestampNsToTime::Operation<timestamp_t, dtime_t>(timestamp_t(1999))).micros, 1);
	EXPECT_EQ((CastTimestampNsToTimeNs::Operation<timestamp_t, dtime_ns_t>(timestamp_t(-1))).micros,
	          86400000000000LL - 1);
}

TEST(TemporalCast, DatesToTimestampPrecisions) {
	timestamp_t result;
	ASSERT_TRUE(TryCastToTimestampNS::Operation(date_t(1), result));
	EXPECT_EQ(result.value, MICROS_PER_DAY * 1000);
	ASSERT_TRUE(TryCastToTimestampMS::Operation(date_t(-1), result));
	EXPECT_EQ(result.value, -86400000);
	ASSERT_TRUE(TryCastToTimestampSec::Operation(date_t(1), result));
	EXPECT_EQ(result.value, 86400);
	ASSERT_TRUE(TryCastToTimestampNS::Operation(date_t::infinity(), result));
	EXPECT_EQ(result, INF);
	ASSERT_TRUE(TryCastToTimestampSec::Operation(date_t::ninfinity(), result));
	EXPECT_EQ(result, NINF);
	// 2262-04-12 is beyond the nanosecond range.
	EXPECT_FALSE(TryCastToTimestampNS::Operation(Date::FromDate(2262, 4, 12), result));
}

TEST(TemporalCast, TextToTimestampPrecisions) {
	timestamp_t result;
	ASSERT_TRUE(TryCastToTimestampMS::Operation(string_t("1970-01-01 00:00:00.0015"), result));
	EXPECT_EQ(result.value, 2);
	ASSERT_TRUE(TryCastToTimestampSec::Operation(string_t("1970-01-01 00:00:01.5"), result));
	EXPECT_EQ(result.value, 2);
	ASSERT_TRUE(TryCastToTimestampNS::Operation(string_t("1970-01-01 00:00:00.000000001"), result));
	EXPECT_EQ(result.value, 1);
	EXPECT_FALSE(TryCastToTimestampMS::Operation(string_t("not a timestamp"), result));
}

TEST(TemporalCast, TextToDate) {
	date_t date;
	EXPECT_TRUE(TryCast::Operation(string_t("1992-09-20"), date));
	EXPECT_EQ(date, Date::FromDate(1992, 9, 20));
	EXPECT_TRUE(TryCast::Operation(string_t("infinity"), date));
	EXPECT_EQ(date, date_t::infinity());
	EXPECT_FALSE(TryCast::Operation(string_t("1992-13-01"), date));
	EXPECT_FALSE(TryCast::Operation(string_t("1-01-01"), date, true));
	EXPECT_TRUE(TryCast::Operation(string_t("1-01-01"), date, false));

	struct MessageCase {
		const char *text;
		bool strict;
		const char *message;
	};
	std::vector<MessageCase> cases = {
	    {"banana", false, "invalid date field format: \"banana\", expected format is (YYYY-MM-DD)"},
	    {"1992-13-01", false, "date field value out of range: \"1992-13-01\""},
	    {"1992-09-20 12:00", true, "invalid date field format: \"1992-09-20 12:00\", expected format is (YYYY-MM-DD)"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		std::string slot;
		CastParameters parameters(test_case.strict, &slot);
		EXPECT_FALSE(TryCastErrorMessage::Operation(string_t(test_case.text), date, parameters));
		EXPECT_EQ(slot, test_case.message);

		auto error = CaptureExpectedError([&] {
			CastParameters throwing(test_case.strict, nullptr);
			TryCastErrorMessage::Operation(string_t(test_case.text), date, throwing);
		});
		EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}

	std::string slot;
	CastParameters parameters(false, &slot);
	EXPECT_TRUE(TryCastErrorMessage::Operation(string_t("1992-09-20 12:00"), date, parameters));
	EXPECT_TRUE(slot.empty());

	EXPECT_EQ((Cast::Operation<string_t, date_t>(string_t("2000-02-29"))), Date::FromDate(2000, 2, 29));
	auto error = CaptureExpectedError([] { Cast::Operation<string_t, date_t>(string_t("2001-02-29")); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "date field value out of range: \"2001-02-29\"");
}

TEST(TemporalCast, TextToTimesHasOneMessageForEveryFailure) {
	const std::string message_of_x =
	    "time field value out of range: \"x\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])";
	dtime_t time;
	EXPECT_TRUE(TryCast::Operation(string_t("12:30"), time));
	EXPECT_EQ(time.micros, (12 * 60 + 30) * 60 * MICROS_PER_SECOND);
	EXPECT_FALSE(TryCast::Operation(string_t("12:5"), time, true));
	EXPECT_FALSE(TryCast::Operation(string_t("24:00:01"), time));

	std::string slot;
	CastParameters parameters(false, &slot);
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("x"), time, parameters));
	EXPECT_EQ(slot, message_of_x);
	slot.clear();
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("25:61:00"), time, parameters));
	EXPECT_EQ(slot, "time field value out of range: \"25:61:00\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])");

	dtime_ns_t time_ns;
	EXPECT_TRUE(TryCast::Operation(string_t("00:00:01.000000123"), time_ns));
	EXPECT_EQ(time_ns.micros, 1000000123);
	slot.clear();
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("x"), time_ns, parameters));
	EXPECT_EQ(slot, message_of_x);
	EXPECT_EQ((Cast::Operation<string_t, dtime_ns_t>(string_t("00:00:00.5"))).micros, 500000000);
	auto error = CaptureExpectedError([] { Cast::Operation<string_t, dtime_ns_t>(string_t("x")); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), message_of_x);

	dtime_tz_t time_tz;
	EXPECT_TRUE(TryCast::Operation(string_t("12:00:00+05"), time_tz));
	EXPECT_EQ(time_tz.offset(), 18000);
	EXPECT_FALSE(TryCast::Operation(string_t("12:00:00+16"), time_tz));
	slot.clear();
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("x"), time_tz, parameters));
	EXPECT_EQ(slot, message_of_x);
	error = CaptureExpectedError([] { Cast::Operation<string_t, dtime_tz_t>(string_t("x")); });
	EXPECT_EQ(error.RawMessage(), message_of_x);

	EXPECT_EQ((Cast::Operation<string_t, dtime_t>(string_t("2021-01-01 10:20:30"))).micros,
	          (10 * 3600 + 20 * 60 + 30) * MICROS_PER_SECOND);
	error = CaptureExpectedError([] { Cast::Operation<string_t, dtime_t>(string_t("x")); });
	EXPECT_EQ(error.RawMessage(), message_of_x);
}

TEST(TemporalCast, TextToTimestamps) {
	timestamp_t ts;
	EXPECT_TRUE(TryCast::Operation(string_t("2021-01-01 10:00:00+02"), ts));
	const int64_t new_year = 18628LL * MICROS_PER_DAY;
	EXPECT_EQ(ts.value, new_year + 10 * 3600 * MICROS_PER_SECOND);
	timestamp_tz_t ts_tz;
	EXPECT_TRUE(TryCast::Operation(string_t("2021-01-01 10:00:00+02"), ts_tz));
	EXPECT_EQ(ts_tz.value, new_year + 8 * 3600 * MICROS_PER_SECOND);
	EXPECT_FALSE(TryCast::Operation(string_t("2021-01-01 10:00:00 Europe/Amsterdam"), ts));

	struct MessageCase {
		const char *text;
		const char *message;
	};
	std::vector<MessageCase> cases = {
	    {"2021-01-01 x", "invalid timestamp field format: \"2021-01-01 x\", expected format is (YYYY-MM-DD "
	                     "HH:MM:SS[.US][±HH[:MM[:SS]]| ZONE])"},
	    {"2021-01-01 24:00:01", "timestamp field value out of range: \"2021-01-01 24:00:01\""},
	    {"2021-01-01 10:00:00 Europe/Amsterdam",
	     "timestamp field value \"2021-01-01 10:00:00 Europe/Amsterdam\" has a timestamp that is not UTC.\nUse the "
	     "TIMESTAMPTZ type with the ICU extension loaded to handle non-UTC timestamps."},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		std::string slot;
		CastParameters parameters(false, &slot);
		EXPECT_FALSE(TryCastErrorMessage::Operation(string_t(test_case.text), ts, parameters));
		EXPECT_EQ(slot, test_case.message);
		slot.clear();
		EXPECT_FALSE(TryCastErrorMessage::Operation(string_t(test_case.text), ts_tz, parameters));
		EXPECT_EQ(slot, test_case.message);
		auto error = CaptureExpectedError([&] { Cast::Operation<string_t, timestamp_t>(string_t(test_case.text)); });
		EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}

	// A text with an explicit offset, parsed strictly, is reported as explicit UTC: a success.
	std::string slot;
	CastParameters strict_parameters(true, &slot);
	EXPECT_TRUE(TryCastErrorMessage::Operation(string_t("2021-01-01 10:00:00+02"), ts_tz, strict_parameters));
	EXPECT_EQ(ts_tz.value, new_year + 8 * 3600 * MICROS_PER_SECOND);
	EXPECT_TRUE(slot.empty());

	EXPECT_EQ((Cast::Operation<string_t, timestamp_tz_t>(string_t("2021-01-01 10:00:00+02"))).value,
	          new_year + 8 * 3600 * MICROS_PER_SECOND);

	timestamp_ns_t ns;
	EXPECT_TRUE(TryCast::Operation(string_t("1970-01-01 00:00:00.000000001"), ns));
	EXPECT_EQ(ns.value, 1);
	EXPECT_FALSE(TryCast::Operation(string_t("3000-01-01"), ns));
	EXPECT_EQ((Cast::Operation<string_t, timestamp_ns_t>(string_t("1970-01-01 00:00:01.000000002"))).value, 1000000002);
	auto error = CaptureExpectedError([] { Cast::Operation<string_t, timestamp_ns_t>(string_t("3000-01-01")); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "timestamp field value out of range: \"3000-01-01\"");
}
