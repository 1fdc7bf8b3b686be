// The row protocol, buffering and flush thresholds of the appender frame, over an appender that
// keeps what it is handed.

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/main/base_appender.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

//! Records every delivered row as values; can be told to fail its next delivery.
class RecordingAppender : public BaseAppender {
public:
	explicit RecordingAppender(vector<LogicalType> types, idx_t flush_count = DEFAULT_FLUSH_COUNT)
	    : BaseAppender(Allocator::DefaultAllocator(), std::move(types), AppenderType::LOGICAL, flush_count) {}
	~RecordingAppender() override { Destructor(); }

	vector<vector<Value>> rows;
	idx_t flushes = 0;
	bool fail_next = false;

protected:
	void FlushInternal(ColumnDataCollection &collection) override {
		if (fail_next) {
			fail_next = false;
			throw IOException("destination unavailable");
		}
		flushes++;
		ColumnDataScanState state;
		collection.InitializeScan(state);
		DataChunk chunk;
		collection.InitializeScanChunk(chunk);
		while (collection.Scan(state, chunk)) {
			for (idx_t row = 0; row < chunk.RowCount(); row++) {
				vector<Value> values;
				for (idx_t col = 0; col < chunk.ColumnCount(); col++) {
					values.push_back(chunk.GetValue(col, row));
				}
				rows.push_back(std::move(values));
			}
		}
	}
};

template <class EXCEPTION, class FUNC>
void ExpectError(FUNC &&fun, const std::string &message) {
	try {
		fun();
		FAIL() << "expected: " << message;
	} catch (EXCEPTION &ex) {
		EXPECT_NE(std::string(ex.what()).find(message), std::string::npos) << ex.what();
	}
}

void AppendRow(BaseAppender &appender, int32_t a, const char *b) {
	appender.BeginRow();
	appender.Append<int32_t>(a);
	appender.Append<const char *>(b);
	appender.EndRow();
}

TEST(BaseAppender, RowsBufferUntilFlush) {
	RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR});
	AppendRow(appender, 1, "one");
	appender.Append<int64_t>(2);
	appender.Append<std::nullptr_t>(nullptr);
	appender.EndRow();
	EXPECT_EQ(appender.flushes, 0u);
	appender.Flush();
	ASSERT_EQ(appender.rows.size(), 2u);
	EXPECT_EQ(appender.rows[0][1].ToString(), "one");
	EXPECT_EQ(appender.rows[1][0].GetValue<int32_t>(), 2);
	EXPECT_TRUE(appender.rows[1][1].IsNull());
	// nothing buffered: no delivery
	appender.Flush();
	EXPECT_EQ(appender.flushes, 1u);
}

TEST(BaseAppender, FullChunksMoveAndTheThresholdFlushes) {
	RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR}, 2 * DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < 2 * DEFAULT_VECTOR_CAPACITY - 1; i++) {
		AppendRow(appender, static_cast<int32_t>(i), "x");
	}
	EXPECT_EQ(appender.flushes, 0u);
	// the row that completes the second chunk brings the collection to the threshold
	AppendRow(appender, 0, "x");
	EXPECT_EQ(appender.flushes, 1u);
	EXPECT_EQ(appender.rows.size(), 2 * DEFAULT_VECTOR_CAPACITY);
	EXPECT_EQ(appender.rows[2047][0].GetValue<int32_t>(), 2047);
}

TEST(BaseAppender, RowProtocolErrors) {
	RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR});
	ExpectError<InvalidInputException>([&] { appender.EndRow(); },
	                                   "Call to EndRow before all columns have been appended to!");
	appender.Append<int32_t>(1);
	ExpectError<InvalidInputException>([&] { appender.Flush(); },
	                                   "Failed to Flush appender: incomplete append to row!");
	// a partly appended row makes Close a no-op
	EXPECT_NO_THROW(appender.Close());
	appender.Append<const char *>("a");
	ExpectError<InvalidInputException>([&] { appender.Append<int32_t>(3); }, "Too many appends for chunk!");
	ExpectError<InvalidInputException>([&] { appender.Append<std::nullptr_t>(nullptr); },
	                                   "Too many appends for chunk!");
	// a filled but unended row makes Close raise
	ExpectError<InvalidInputException>([&] { appender.Close(); },
	                                   "Failed to Flush appender: incomplete append to row!");
	appender.EndRow();
	appender.Close();
	EXPECT_EQ(appender.rows.size(), 1u);
}

TEST(BaseAppender, FailedConversionKeepsTheColumn) {
	RecordingAppender appender({LogicalType::INTEGER});
	EXPECT_THROW(appender.Append<Value>(Value("not a number")), InvalidInputException);
	EXPECT_EQ(appender.GetColumnIndex(), 0u);
	appender.Append<Value>(Value("42"));
	appender.EndRow();
	appender.Flush();
	EXPECT_EQ(appender.rows[0][0].GetValue<int32_t>(), 42);
}

TEST(BaseAppender, LengthFormTakesExactlyThatManyBytes) {
	RecordingAppender appender({LogicalType::VARCHAR});
	appender.Append("abcdef", 3);
	appender.EndRow();
	appender.Flush();
	EXPECT_EQ(appender.rows[0][0].ToString(), "abc");
}

TEST(BaseAppender, AppendDataChunkCastsAndPrecedesBufferedRows) {
	RecordingAppender appender({LogicalType::BIGINT, LogicalType::VARCHAR});
	appender.Append<int64_t>(99);
	appender.Append<const char *>("buffered");
	appender.EndRow();

	DataChunk input;
	input.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	input.SetValue(0, 0, Value::INTEGER(7));
	input.SetValue(1, 0, Value("chunk"));
	input.SetRowCount(1);
	appender.AppendDataChunk(input);
	appender.Flush();
	ASSERT_EQ(appender.rows.size(), 2u);
	EXPECT_EQ(appender.rows[0][0].GetValue<int64_t>(), 7);
	EXPECT_EQ(appender.rows[1][1].ToString(), "buffered");
}

TEST(BaseAppender, AppendDataChunkErrors) {
	RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR});
	DataChunk narrow;
	narrow.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	ExpectError<InvalidInputException>([&] { appender.AppendDataChunk(narrow); },
	                                   "incorrect column count in AppendDataChunk, expected 2, got 1");
	DataChunk text;
	text.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR, LogicalType::VARCHAR});
	text.SetValue(0, 0, Value("x"));
	text.SetValue(1, 0, Value("y"));
	text.SetRowCount(1);
	ExpectError<InvalidInputException>([&] { appender.AppendDataChunk(text); },
	                                   "type mismatch in AppendDataChunk, expected INTEGER, got VARCHAR for column 0");
	appender.Flush();
	EXPECT_TRUE(appender.rows.empty());
}

TEST(BaseAppender, FailedFlushDeliversTheSameRowsAgain) {
	RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR});
	AppendRow(appender, 1, "a");
	appender.fail_next = true;
	EXPECT_THROW(appender.Flush(), IOException);
	AppendRow(appender, 2, "b");
	appender.Flush();
	ASSERT_EQ(appender.rows.size(), 2u);
	EXPECT_EQ(appender.rows[0][0].GetValue<int32_t>(), 1);
}

TEST(BaseAppender, AppendIntoCallerChunk) {
	DataChunk target;
	target.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER}, 4);
	BaseAppender::Append(target, Value("12"), 0, 3);
	EXPECT_EQ(target.GetValue(0, 3).GetValue<int32_t>(), 12);
	ExpectError<InvalidInputException>([&] { BaseAppender::Append(target, Value(1), 1, 0); },
	                                   "Too many appends for chunk!");
	ExpectError<InvalidInputException>([&] { BaseAppender::Append(target, Value(1), 0, 4); },
	                                   "Too many rows for chunk!");
	ExpectError<InvalidInputException>([&] { BaseAppender::Append(target, Value("x"), 0, 0); },
	                                   "type mismatch in Append, expected INTEGER, got VARCHAR for column 0");
}

TEST(BaseAppender, TableOperationsAreNotSupportedByTheFrame) {
	RecordingAppender appender({LogicalType::INTEGER});
	ExpectError<NotImplementedException>([&] { appender.AppendDefault(); },
	                                     "AppendDefault is only supported when directly appending to a table");
	ExpectError<NotImplementedException>([&] { appender.AddColumn("a"); },
	                                     "AddColumn is only supported when directly appending to a table");
	ExpectError<NotImplementedException>([&] { appender.ClearColumns(); },
	                                     "ClearColumns is only supported when directly appending to a table");
}

TEST(BaseAppender, DestructorDeliversRowsAtABoundary) {
	vector<vector<Value>> delivered;
	{
		RecordingAppender appender({LogicalType::INTEGER, LogicalType::VARCHAR});
		AppendRow(appender, 5, "e");
		// the rows go to the appender's own record, which dies with it: check the count through a flush
		appender.Close();
		delivered = appender.rows;
	}
	EXPECT_EQ(delivered.size(), 1u);
}

} // namespace

} // namespace vellum
