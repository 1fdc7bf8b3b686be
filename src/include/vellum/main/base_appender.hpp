#pragma once

#include "vellum/common/enums/appender_type.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class Allocator;
class ColumnDataCollection;

//! The frame of the bulk appenders: values written straight into a buffer chunk of the target
//! types, full chunks moved into a collection, and the collection handed to the subclass's
//! FlushInternal at a row threshold or when the program flushes or closes.
//!
//! Used by one thread at a time; holds no lock. Invariants: the buffer chunk and the collection
//! have the active types; `column` is 0 between rows and never exceeds the active column count.
class BaseAppender {
public:
	//! 100 chunks of 2048 rows.
	static constexpr idx_t DEFAULT_FLUSH_COUNT = 204800;

	virtual ~BaseAppender();

	//! Nothing: a row begins with its first value.
	void BeginRow();
	//! InvalidInputException unless every active column of the row has a value. Moves the
	//! buffer chunk into the collection when it is full.
	void EndRow();

	//! Appends one value to the current column of the current row; the value is converted to
	//! the column's type. InvalidInputException "Too many appends for chunk!" when the row is
	//! full; a failed conversion raises its error and leaves the column where it was.
	template <class T>
	void Append(T value) {
		AppendValueInternal(Value::CreateValue<T>(value));
	}
	//! A text of exactly `length` bytes, NUL bytes included.
	void Append(const char *value, uint32_t length);
	//! Appends all rows of the chunk, after the rows already moved into the collection but
	//! before the rows still in the buffer chunk. Columns whose type differs are cast.
	void AppendDataChunk(DataChunk &value);
	//! Writes one value into a caller-owned chunk (its row count is the caller's business).
	static void Append(DataChunk &chunk, const Value &value, idx_t col, idx_t row);

	//! Delivers everything buffered. InvalidInputException when a row is in progress. A failed
	//! delivery keeps the rows for the next flush.
	void Flush();
	//! Flushes at a row boundary (or with a filled but unended row, which then raises); a partly
	//! appended row makes it a no-op that keeps every buffered row.
	void Close();

	//! The types of the chosen columns, or of all columns when none are chosen.
	vector<LogicalType> &GetActiveTypes();
	idx_t GetColumnIndex() const { return column; }
	AppenderType GetAppenderType() const { return appender_type; }

	// Operations of the appenders that write to a table; the others raise NotImplementedException.
	virtual void AppendDefault();
	virtual void AppendDefault(DataChunk &chunk, idx_t col, idx_t row);
	virtual void AddColumn(const std::string &name);
	virtual void ClearColumns();

protected:
	BaseAppender(Allocator &allocator, AppenderType type);
	BaseAppender(Allocator &allocator, vector<LogicalType> types, AppenderType type,
	             idx_t flush_count = DEFAULT_FLUSH_COUNT);

	//! Delivers the rows; never called with an empty collection.
	virtual void FlushInternal(ColumnDataCollection &collection) = 0;
	//! Rebuilds the buffer chunk over the active types, empty.
	void InitializeChunk();
	//! Moves the buffer chunk into the collection, and flushes at the threshold.
	void FlushChunk();
	//! The closing step of the subclasses' destructors: closes, unless an exception is in
	//! flight, and swallows every error (a destructor must not throw).
	void Destructor();

	void AppendValue(const Value &value);
	//! A native value of the program. Least form: converted through a Value, which is right for
	//! LOGICAL appenders; PHYSICAL decimals raise NotImplementedException until the typed
	//! kernels exist.
	void AppendValueInternal(const Value &value);

	Allocator &allocator;
	vector<LogicalType> types;
	vector<LogicalType> active_types;
	unique_ptr<ColumnDataCollection> collection;
	DataChunk chunk;
	idx_t column = 0;
	AppenderType appender_type;
	idx_t flush_count = DEFAULT_FLUSH_COUNT;
};

template <>
void BaseAppender::Append(const char *value);
template <>
void BaseAppender::Append(std::nullptr_t value);
template <>
void BaseAppender::Append(Value value);

} // namespace vellum
