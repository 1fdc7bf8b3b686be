#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <cstdint>

namespace vellum {

class ReadStream;
class WriteStream;
struct DeleteInfo;
struct SelectionVector;

//! The kind of a vector's version information. EMPTY_INFO exists only in the stored form.
enum class ChunkInfoType : uint8_t { CONSTANT_INFO = 0, VECTOR_INFO = 1, EMPTY_INFO = 2 };

//! The insert and delete stamps of the rows of one vector (2048 rows) of a row group. A vector
//! without a ChunkInfo is visible to everybody. No lock of its own: only touched under the
//! lock of the RowVersionManager that owns it.
//!
//! A transaction uses a stamp below its start time or equal to its own id; a row is visible
//! when the transaction uses its insert stamp and not its delete stamp.
class ChunkInfo {
public:
	ChunkInfo(idx_t start, ChunkInfoType type) : start(start), type(type) {
	}
	virtual ~ChunkInfo() = default;

	//! Absolute row number of the vector's first row.
	idx_t start;
	ChunkInfoType type;

public:
	//! The rows the transaction sees: max_count with the selection untouched when all are,
	//! 0 when none is, otherwise their offsets written to the selection.
	virtual idx_t GetSelVector(TransactionData transaction, SelectionVector &sel_vector, idx_t max_count) = 0;
	//! The rows a checkpoint keeps (the minimum transaction id is not used).
	virtual idx_t GetCommittedSelVector(transaction_t min_start_id, transaction_t min_transaction_id,
	                                    SelectionVector &sel_vector, idx_t max_count) = 0;
	//! Whether the row (offset within the vector) is visible to the transaction.
	virtual bool Fetch(TransactionData transaction, row_t row) = 0;
	virtual void CommitAppend(transaction_t commit_id, idx_t start, idx_t end) = 0;
	virtual idx_t GetCommittedDeletedCount(idx_t max_count) = 0;
	//! True when the information may be dropped because no running transaction can see a
	//! difference any more.
	virtual bool Cleanup(transaction_t lowest_transaction) const;
	virtual bool HasDeletes() const = 0;
	//! Writes the stored form (the type byte and the payload).
	virtual void Write(WriteStream &writer) const;

	//! Reads one stored entry; null for EMPTY_INFO. SerializationException "Could not
	//! deserialize Chunk Info Type: unrecognized type" for another type byte.
	static unique_ptr<ChunkInfo> Read(ReadStream &reader);

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

//! All rows of the vector share one insert and one delete stamp: a vector appended whole by
//! one transaction, or one read back fully deleted.
class ChunkConstantInfo : public ChunkInfo {
public:
	static constexpr const ChunkInfoType TYPE = ChunkInfoType::CONSTANT_INFO;

	explicit ChunkConstantInfo(idx_t start);

	transaction_t insert_id;
	transaction_t delete_id;

public:
	idx_t GetSelVector(TransactionData transaction, SelectionVector &sel_vector, idx_t max_count) override;
	idx_t GetCommittedSelVector(transaction_t min_start_id, transaction_t min_transaction_id,
	                            SelectionVector &sel_vector, idx_t max_count) override;
	bool Fetch(TransactionData transaction, row_t row) override;
	void CommitAppend(transaction_t commit_id, idx_t start, idx_t end) override;
	idx_t GetCommittedDeletedCount(idx_t max_count) override;
	bool Cleanup(transaction_t lowest_transaction) const override;
	bool HasDeletes() const override;
	void Write(WriteStream &writer) const override;

	static unique_ptr<ChunkInfo> Read(ReadStream &reader);
};

//! One insert and one delete stamp per row: a vector appended in parts or reached by a delete.
class ChunkVectorInfo : public ChunkInfo {
public:
	static constexpr const ChunkInfoType TYPE = ChunkInfoType::VECTOR_INFO;

	explicit ChunkVectorInfo(idx_t start);

	//! Every row's insert stamp, also while `uniform_insert` holds.
	transaction_t row_insert_ids[DEFAULT_VECTOR_CAPACITY];
	//! The stamp shared by every appended row while `uniform_insert` holds.
	transaction_t insert_id;
	bool uniform_insert;
	transaction_t row_delete_ids[DEFAULT_VECTOR_CAPACITY];
	//! Set by the first delete that reaches the vector; never reset.
	bool has_deleted_rows;

public:
	idx_t GetSelVector(transaction_t start_time, transaction_t transaction_id, SelectionVector &sel_vector,
	                   idx_t max_count) const;
	idx_t GetSelVector(TransactionData transaction, SelectionVector &sel_vector, idx_t max_count) override;
	idx_t GetCommittedSelVector(transaction_t min_start_id, transaction_t min_transaction_id,
	                            SelectionVector &sel_vector, idx_t max_count) override;
	bool Fetch(TransactionData transaction, row_t row) override;
	void CommitAppend(transaction_t commit_id, idx_t start, idx_t end) override;
	idx_t GetCommittedDeletedCount(idx_t max_count) override;
	bool Cleanup(transaction_t lowest_transaction) const override;
	bool HasDeletes() const override;
	void Write(WriteStream &writer) const override;

	//! Stamps rows [start, end) with the appending transaction's id.
	void Append(idx_t start, idx_t end, transaction_t transaction_id);
	//! Marks the listed rows deleted by the transaction and returns how many it newly marked;
	//! they are moved to the front of `rows` in their order. A row deleted by another
	//! transaction undoes the marks of this call and raises TransactionException "Conflict
	//! on tuple deletion!".
	idx_t Delete(transaction_t transaction_id, row_t rows[], idx_t count);
	void CommitDelete(transaction_t commit_id, const DeleteInfo &info);

	static unique_ptr<ChunkInfo> Read(ReadStream &reader);
};

} // namespace vellum
