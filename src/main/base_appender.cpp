#include "vellum/main/base_appender.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowTooManyAppends() {
	throw InvalidInputException("Too many appends for chunk!");
}

} // namespace

BaseAppender::BaseAppender(Allocator &allocator_p, AppenderType type) : allocator(allocator_p), appender_type(type) {}

BaseAppender::BaseAppender(Allocator &allocator_p, vector<LogicalType> types_p, AppenderType type, idx_t flush_count_p)
    : allocator(allocator_p), types(std::move(types_p)), collection(make_uniq<ColumnDataCollection>(allocator, types)),
      appender_type(type), flush_count(flush_count_p) {
	InitializeChunk();
}

BaseAppender::~BaseAppender() = default;

void BaseAppender::Destructor() {
	if (Exception::UncaughtException()) {
		return;
	}
	try {
		Close();
	} catch (...) { // NOLINT: a destructor must not throw; the rows still buffered are lost
	}
}

vector<LogicalType> &BaseAppender::GetActiveTypes() {
	return active_types.empty() ? types : active_types;
}

void BaseAppender::InitializeChunk() {
	chunk.Destroy();
	chunk.Initialize(allocator, GetActiveTypes());
}

void BaseAppender::BeginRow() {}

void BaseAppender::EndRow() {
	if (column != chunk.ColumnCount()) {
		throw InvalidInputException("Call to EndRow before all columns have been appended to!");
	}
	column = 0;
	chunk.SetRowCount(chunk.RowCount() + 1);
	if (chunk.RowCount() >= DEFAULT_VECTOR_CAPACITY) {
		FlushChunk();
	}
}

void BaseAppender::AppendValue(const Value &value) {
	// SetValue converts first: a failed conversion leaves the column where it was
	chunk.SetValue(column, chunk.RowCount(), value);
	column++;
}

void BaseAppender::AppendValueInternal(const Value &value) {
	if (column >= chunk.ColumnCount()) {
		ThrowTooManyAppends();
	}
	if (appender_type == AppenderType::PHYSICAL && chunk.columns[column].GetType().id() == LogicalTypeId::DECIMAL) {
		throw NotImplementedException("Appending native values to a DECIMAL column of a physical appender is not "
		                              "implemented yet");
	}
	AppendValue(value);
}

template <>
void BaseAppender::Append(Value value) {
	if (column >= chunk.ColumnCount()) {
		ThrowTooManyAppends();
	}
	AppendValue(value);
}

template <>
void BaseAppender::Append(std::nullptr_t value) {
	if (column >= chunk.ColumnCount()) {
		ThrowTooManyAppends();
	}
	FlatVector::SetNull(chunk.columns[column], chunk.RowCount(), true);
	column++;
}

template <>
void BaseAppender::Append(const char *value) {
	AppendValueInternal(Value(std::string(value)));
}

void BaseAppender::Append(const char *value, uint32_t length) {
	AppendValueInternal(Value(std::string(value, length)));
}

void BaseAppender::AppendDataChunk(DataChunk &chunk_p) {
	auto &active = GetActiveTypes();
	if (chunk_p.GetTypes() == active) {
		collection->Append(chunk_p);
	} else {
		if (chunk_p.ColumnCount() != active.size()) {
			throw InvalidInputException("incorrect column count in AppendDataChunk, expected %d, got %d",
			                            static_cast<int64_t>(active.size()),
			                            static_cast<int64_t>(chunk_p.ColumnCount()));
		}
		// matching columns are referenced, only the differing ones are cast
		DataChunk cast_chunk;
		cast_chunk.Initialize(allocator, active);
		cast_chunk.SetRowCount(chunk_p.RowCount());
		for (idx_t i = 0; i < chunk_p.ColumnCount(); i++) {
			auto &source = chunk_p.columns[i];
			if (source.GetType() == active[i]) {
				cast_chunk.columns[i].Reference(source);
				continue;
			}
			std::string error_message;
			if (!VectorOperations::DefaultTryCast(source, cast_chunk.columns[i], chunk_p.RowCount(), &error_message)) {
				throw InvalidInputException("type mismatch in AppendDataChunk, expected %s, got %s for column %d",
				                            active[i].ToString(), source.GetType().ToString(), static_cast<int64_t>(i));
			}
		}
		collection->Append(cast_chunk);
	}
	if (collection->Count() >= flush_count) {
		Flush();
	}
}

void BaseAppender::Append(DataChunk &chunk_p, const Value &value, idx_t col, idx_t row) {
	if (col >= chunk_p.ColumnCount()) {
		ThrowTooManyAppends();
	}
	if (row >= chunk_p.GetCapacity()) {
		throw InvalidInputException("Too many rows for chunk!");
	}
	auto &target_type = chunk_p.columns[col].GetType();
	if (value.type() == target_type) {
		chunk_p.SetValue(col, row, value);
		return;
	}
	Value cast_value;
	std::string error_message;
	if (!value.DefaultTryCastAs(target_type, cast_value, &error_message)) {
		throw InvalidInputException("type mismatch in Append, expected %s, got %s for column %d",
		                            target_type.ToString(), value.type().ToString(), static_cast<int64_t>(col));
	}
	chunk_p.SetValue(col, row, cast_value);
}

void BaseAppender::FlushChunk() {
	if (chunk.RowCount() == 0) {
		return;
	}
	collection->Append(chunk);
	chunk.Reset();
	if (collection->Count() >= flush_count) {
		Flush();
	}
}

void BaseAppender::Flush() {
	if (column != 0) {
		throw InvalidInputException("Failed to Flush appender: incomplete append to row!");
	}
	FlushChunk();
	if (collection->Count() == 0) {
		return;
	}
	// the collection is emptied only after a successful delivery, so a failed one is retried
	FlushInternal(*collection);
	collection->Reset();
	column = 0;
}

void BaseAppender::Close() {
	if (column == 0 || column == GetActiveTypes().size()) {
		Flush();
	}
}

void BaseAppender::AppendDefault() {
	throw NotImplementedException("AppendDefault is only supported when directly appending to a table");
}

void BaseAppender::AppendDefault(DataChunk &chunk_p, idx_t col, idx_t row) {
	throw NotImplementedException("AppendDefault is only supported when directly appending to a table");
}

void BaseAppender::AddColumn(const std::string &name) {
	throw NotImplementedException("AddColumn is only supported when directly appending to a table");
}

void BaseAppender::ClearColumns() {
	throw NotImplementedException("ClearColumns is only supported when directly appending to a table");
}

} // namespace vellum
