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
	//! Releases the pin now; the handle becomes empty.
	void Destroy();
	const shared_ptr<BlockHandle> &GetBlockHandle() const {
		return handle;
	}

private:
	shared_ptr<BlockHandle> handle;
	optional_ptr<FileBuffer> node;
};

} // namespace vellum
