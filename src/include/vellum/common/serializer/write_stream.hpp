#pragma once

#include "vellum/common/typedefs.hpp"

#include <type_traits>

namespace vellum {

//! A sink of bytes: what the binary serializer writes to, and what the
//! write-ahead log, the file writers and the database headers write through.
//! Implementations decide where the bytes go (memory, a buffered file, a
//! metadata block chain); none is thread-safe.
class WriteStream {
public:
	//! Appends `write_size` bytes. Throws when the bytes cannot be taken; what
	//! was written before the failure depends on the implementation.
	virtual void WriteData(const_data_ptr_t buffer, idx_t write_size) = 0;

	virtual ~WriteStream() = default;

	//! Appends the bytes of a fixed-size value in machine order, which is
	//! little-endian on every platform the engine runs on.
	template <class T>
	void Write(T element) {
		static_assert(std::is_trivially_copyable<T>::value, "Write requires a fixed-size value");
		WriteData(const_data_ptr_cast(&element), sizeof(T));
	}
};

} // namespace vellum
