#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class BlockHandle;
class FileBuffer;

//! One pin of a block of the buffer manager: while the handle lives, the block stays in
//! memory and its address stays valid. Movable, not copyable; destruction releases the pin.
class BufferHandle {
public:
	//! An empty, invalid handle.
	BufferHandle();
	//! Takes over the block reference; made by the block handle when it pins.
	BufferHandle(shared_ptr<BlockHandle> handle, optional_ptr<FileBuffer> node);
	~BufferHandle();

	BufferHandle(const BufferHandle &) = delete;
	BufferHandle &operator=(const BufferHandle &) = delete;
	//! Takes over the pin; the source becomes empty.
	BufferHandle(BufferHandle &&other) noexcept;
	//! Exchanges the two pins: what this handle held is released with the source.
	BufferHandle &operator=(BufferHandle &&) noexcept;

	//! Whether the handle holds a pinned block.
	bool IsValid() const;
	//! The pinned block's payload. Throws InternalException "Attempting to dereference an
	//! optional pointer that is not set" on an empty handle.
	data_ptr_t Ptr() const;
	//! The pinned buffer; the same error on an empty handle.
	FileBuffer &GetFileBuffer() const;
	//! Releases the pin now through the buffer manager; the handle becomes empty. A second
	//! call does nothing.
	void Destroy();
	const shared_ptr<BlockHandle> &GetBlockHandle() const {
		return handle;
	}

private:
	shared_ptr<BlockHandle> handle;
	optional_ptr<FileBuffer> node;
};

} // namespace vellum
