#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class Allocator;

//! A byte buffer that is both written and read: serializing to memory and
//! reading back (plan copies, catalog alterations, log record payloads,
//! database headers, file output buffers).
//!
//! One position serves writing and reading. A stream either owns its buffer
//! (allocated from an allocator, growing by doubling when a write does not
//! fit) or works on a caller's buffer that it never grows or frees. No count
//! of written bytes is kept: reads are bounded by the capacity only. Not
//! thread-safe; movable, not copyable.
class MemoryStream : public WriteStream, public ReadStream {
public:
	//! The capacity callers use when they have no better estimate.
	static constexpr idx_t DEFAULT_INITIAL_CAPACITY = 512;

	//! Owns a buffer of `capacity` bytes from `allocator`.
	explicit MemoryStream(Allocator &allocator, idx_t capacity = DEFAULT_INITIAL_CAPACITY);
	//! Owns a buffer of `capacity` bytes from the default allocator.
	explicit MemoryStream(idx_t capacity = DEFAULT_INITIAL_CAPACITY);
	//! Works on the caller's buffer of `capacity` bytes.
	MemoryStream(data_ptr_t buffer, idx_t capacity);

	MemoryStream(const MemoryStream &) = delete;
	MemoryStream &operator=(const MemoryStream &) = delete;
	//! Takes over the other stream's buffer and position and leaves it empty.
	MemoryStream(MemoryStream &&other) noexcept;
	MemoryStream &operator=(MemoryStream &&other) noexcept;

	~MemoryStream() override;

	//! Copies the bytes at the position and advances it, growing an owned
	//! buffer as needed. Throws SerializationException when a caller's buffer
	//! has no room; nothing is written then.
	void WriteData(const_data_ptr_t buffer, idx_t write_size) override;

	using ReadStream::ReadData;
	//! Copies bytes from the position and advances it. Throws
	//! SerializationException when the request goes beyond the capacity; the
	//! position is then unchanged.
	void ReadData(QueryContext context, data_ptr_t buffer, idx_t read_size) override;

	void Rewind() { position = 0; }
	//! Moves the position without any check.
	void SetPosition(idx_t position_p) { position = position_p; }
	idx_t GetPosition() const { return position; }
	idx_t GetCapacity() const { return capacity; }
	data_ptr_t GetData() const { return data; }

	//! Gives up ownership of the buffer: the caller, who took it with
	//! GetData(), frees it. The stream then behaves like one on a caller's
	//! buffer.
	void Release() { allocator = nullptr; }

private:
	void Grow(idx_t required_capacity);
	void FreeBuffer();

	//! Present when the stream owns its buffer.
	optional_ptr<Allocator> allocator;
	idx_t position;
	idx_t capacity;
	data_ptr_t data;
};

} // namespace vellum
