#include "vellum/storage/table/chunk_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

namespace {

//! A transaction uses a stamp written before it started or by itself.
inline bool UseVersion(transaction_t start_time, transaction_t transaction_id, transaction_t stamp) {
	return stamp < start_time || stamp == transaction_id;
}

//! A checkpoint keeps a row whose delete committed while older transactions may still run,
//! and a row nobody deleted.
inline bool KeepCommitted(transaction_t min_start_id, transaction_t delete_id) {
	return (delete_id >= min_start_id && delete_id < TRANSACTION_ID_START) || delete_id == NOT_DELETED_ID;
}

} // namespace

// ---- ChunkInfo ----

bool ChunkInfo::Cleanup(transaction_t) const {
	return false;
}

void ChunkInfo::Write(WriteStream &writer) const {
	writer.Write<uint8_t>(static_cast<uint8_t>(type));
}

unique_ptr<ChunkInfo> ChunkInfo::Read(ReadStream &reader) {
	auto type = reader.Read<uint8_t>();
	switch (static_cast<ChunkInfoType>(type)) {
	case ChunkInfoType::EMPTY_INFO:
		return nullptr;
	case ChunkInfoType::CONSTANT_INFO:
		return ChunkConstantInfo::Read(reader);
	case ChunkInfoType::VECTOR_INFO:
		return ChunkVectorInfo::Read(reader);
	default:
		throw SerializationException("Could not deserialize Chunk Info Type: unrecognized type");
	}
}

// ---- ChunkConstantInfo ----

ChunkConstantInfo::ChunkConstantInfo(idx_t start)
    : ChunkInfo(start, ChunkInfoType::CONSTANT_INFO), insert_id(0), delete_id(NOT_DELETED_ID) {
}

idx_t ChunkConstantInfo::GetSelVector(TransactionData transaction, SelectionVector &, idx_t max_count) {
	return Fetch(transaction, 0) ? max_count : 0;
}

idx_t ChunkConstantInfo::GetCommittedSelVector(transaction_t min_start_id, transaction_t, SelectionVector &,
                                               idx_t max_count) {
	return KeepCommitted(min_start_id, delete_id) ? max_count : 0;
}

bool ChunkConstantInfo::Fetch(TransactionData transaction, row_t) {
	return UseVersion(transaction.start_time, transaction.transaction_id, insert_id) &&
	       !UseVersion(transaction.start_time, transaction.transaction_id, delete_id);
}

void ChunkConstantInfo::CommitAppend(transaction_t commit_id, idx_t, idx_t) {
	insert_id = commit_id;
}

idx_t ChunkConstantInfo::GetCommittedDeletedCount(idx_t max_count) {
	return delete_id < TRANSACTION_ID_START ? max_count : 0;
}

bool ChunkConstantInfo::Cleanup(transaction_t lowest_transaction) const {
	return delete_id == NOT_DELETED_ID && lowest_transaction >= insert_id;
}

bool ChunkConstantInfo::HasDeletes() const {
	// An insert that has not committed counts as a deletion: a reader after a checkpoint
	// must not see the row.
	return insert_id >= TRANSACTION_ID_START || delete_id < TRANSACTION_ID_START;
}

void ChunkConstantInfo::Write(WriteStream &writer) const {
	ChunkInfo::Write(writer);
	writer.Write<idx_t>(start);
}

unique_ptr<ChunkInfo> ChunkConstantInfo::Read(ReadStream &reader) {
	auto start = reader.Read<idx_t>();
	auto info = make_uniq<ChunkConstantInfo>(start);
	info->insert_id = 0;
	info->delete_id = 0;
	return std::move(info);
}

// ---- ChunkVectorInfo ----

ChunkVectorInfo::ChunkVectorInfo(idx_t start)
    : ChunkInfo(start, ChunkInfoType::VECTOR_INFO), insert_id(0), uniform_insert(true), has_deleted_rows(false) {
	for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
		row_insert_ids[i] = 0;
		row_delete_ids[i] = NOT_DELETED_ID;
	}
}

idx_t ChunkVectorInfo::GetSelVector(transaction_t start_time, transaction_t transaction_id,
                                    SelectionVector &sel_vector, idx_t max_count) const {
	idx_t count = 0;
	if (uniform_insert) {
		if (!UseVersion(start_time, transaction_id, insert_id)) {
			return 0;
		}
		if (!has_deleted_rows) {
			return max_count;
		}
		for (idx_t i = 0; i < max_count; i++) {
			sel_vector.SetIndex(count, i);
			count += !UseVersion(start_time, transaction_id, row_delete_ids[i]);
		}
		return count;
	}
	if (!has_deleted_rows) {
		for (idx_t i = 0; i < max_count; i++) {
			sel_vector.SetIndex(count, i);
			count += UseVersion(start_time, transaction_id, row_insert_ids[i]);
		}
		return count;
	}
	for (idx_t i = 0; i < max_count; i++) {
		sel_vector.SetIndex(count, i);
		count += UseVersion(start_time, transaction_id, row_insert_ids[i]) &&
		         !UseVersion(start_time, transaction_id, row_delete_ids[i]);
	}
	return count;
}

idx_t ChunkVectorInfo::GetSelVector(TransactionData transaction, SelectionVector &sel_vector, idx_t max_count) {
	return GetSelVector(transaction.start_time, transaction.transaction_id, sel_vector, max_count);
}

idx_t ChunkVectorInfo::GetCommittedSelVector(transaction_t min_start_id, transaction_t, SelectionVector &sel_vector,
                                             idx_t max_count) {
	if (!has_deleted_rows) {
		if (uniform_insert) {
			return max_count;
		}
		for (idx_t i = 0; i < max_count; i++) {
			sel_vector.SetIndex(i, i);
		}
		return max_count;
	}
	idx_t count = 0;
	for (idx_t i = 0; i < max_count; i++) {
		sel_vector.SetIndex(count, i);
		count += KeepCommitted(min_start_id, row_delete_ids[i]);
	}
	return count;
}

bool ChunkVectorInfo::Fetch(TransactionData transaction, row_t row) {
	return UseVersion(transaction.start_time, transaction.transaction_id, row_insert_ids[row]) &&
	       !UseVersion(transaction.start_time, transaction.transaction_id, row_delete_ids[row]);
}

void ChunkVectorInfo::Append(idx_t start_row, idx_t end, transaction_t transaction_id) {
	if (start_row == 0) {
		insert_id = transaction_id;
	} else if (insert_id != transaction_id) {
		uniform_insert = false;
		insert_id = NOT_DELETED_ID;
	}
	for (idx_t i = start_row; i < end; i++) {
		row_insert_ids[i] = transaction_id;
	}
}

void ChunkVectorInfo::CommitAppend(transaction_t commit_id, idx_t start_row, idx_t end) {
	if (uniform_insert) {
		insert_id = commit_id;
	}
	for (idx_t i = start_row; i < end; i++) {
		row_insert_ids[i] = commit_id;
	}
}

idx_t ChunkVectorInfo::Delete(transaction_t transaction_id, row_t rows[], idx_t count) {
	has_deleted_rows = true;
	idx_t deleted_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto row = rows[i];
		if (row_delete_ids[row] == transaction_id) {
			continue;
		}
		if (row_delete_ids[row] != NOT_DELETED_ID) {
			// Deleted by another transaction: the rows this call marked so far sit at the front
			// of the list; unmark them before reporting the conflict.
			for (idx_t k = 0; k < deleted_count; k++) {
				row_delete_ids[rows[k]] = NOT_DELETED_ID;
			}
			throw TransactionException("Conflict on tuple deletion!");
		}
		row_delete_ids[row] = transaction_id;
		rows[deleted_count++] = row;
	}
	return deleted_count;
}

void ChunkVectorInfo::CommitDelete(transaction_t commit_id, const DeleteInfo &info) {
	if (info.is_consecutive) {
		for (idx_t i = 0; i < info.count; i++) {
			row_delete_ids[i] = commit_id;
		}
		return;
	}
	auto rows = info.GetRows();
	for (idx_t i = 0; i < info.count; i++) {
		row_delete_ids[rows[i]] = commit_id;
	}
}

idx_t ChunkVectorInfo::GetCommittedDeletedCount(idx_t max_count) {
	if (!has_deleted_rows) {
		return 0;
	}
	idx_t deleted = 0;
	for (idx_t i = 0; i < max_count; i++) {
		deleted += row_delete_ids[i] < TRANSACTION_ID_START;
	}
	return deleted;
}

bool ChunkVectorInfo::Cleanup(transaction_t lowest_transaction) const {
	if (has_deleted_rows) {
		return false;
	}
	if (uniform_insert) {
		return lowest_transaction >= insert_id;
	}
	// Row 0 is not examined: appends fill a vector in row order and commit in that order, so
	// row 0's stamp is never above those of the later rows.
	for (idx_t i = 1; i < DEFAULT_VECTOR_CAPACITY; i++) {
		if (row_insert_ids[i] > lowest_transaction) {
			return false;
		}
	}
	return true;
}

bool ChunkVectorInfo::HasDeletes() const {
	return has_deleted_rows;
}

void ChunkVectorInfo::Write(WriteStream &writer) const {
	// The rows every future reader must see: inserted by a committed transaction and not
	// deleted by one. Everything else reads back as deleted.
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	auto count = GetSelVector(TRANSACTION_ID_START - 1, MAX_TRANSACTION_ID, sel, DEFAULT_VECTOR_CAPACITY);
	if (count == DEFAULT_VECTOR_CAPACITY) {
		writer.Write<uint8_t>(static_cast<uint8_t>(ChunkInfoType::EMPTY_INFO));
		return;
	}
	if (count == 0) {
		writer.Write<uint8_t>(static_cast<uint8_t>(ChunkInfoType::CONSTANT_INFO));
		writer.Write<idx_t>(start);
		return;
	}
	ChunkInfo::Write(writer);
	writer.Write<idx_t>(start);
	// A set bit marks a deleted row.
	ValidityMask mask(DEFAULT_VECTOR_CAPACITY);
	mask.Initialize(DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < count; i++) {
		mask.SetInvalid(sel.GetIndex(i));
	}
	mask.Write(writer, DEFAULT_VECTOR_CAPACITY);
}

unique_ptr<ChunkInfo> ChunkVectorInfo::Read(ReadStream &reader) {
	auto start = reader.Read<idx_t>();
	auto info = make_uniq<ChunkVectorInfo>(start);
	info->has_deleted_rows = true;
	ValidityMask mask;
	mask.Read(reader, DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
		if (mask.RowIsValid(i)) {
			info->row_delete_ids[i] = 0;
		}
	}
	return std::move(info);
}

} // namespace vellum
