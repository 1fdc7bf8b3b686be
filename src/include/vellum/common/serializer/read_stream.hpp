#pragma once

#include "vellum/common/typedefs.hpp"

#include <type_traits>

namespace vellum {

class QueryContext;

//! A source of bytes: what the binary deserializer reads from, and what the
//! write-ahead log replay and the file readers read through. A read delivers
//! exactly the bytes asked for or throws; there are no short reads. None of
//! the implementations is thread-safe.
class ReadStream {
public:
	//! Reads exactly `read_size` bytes into `buffer`, on behalf of no query.
	virtual void ReadData(data_ptr_t buffer, idx_t read_size);
	//! Reads exactly `read_size` bytes into `buffer`. The query context lets a
	//! stream that must load more data (a metadata block) account it to the
	//! running query; streams that read from memory or a plain file ignore it.
	virtual void ReadData(QueryContext context, data_ptr_t buffer, idx_t read_size) = 0;

	virtual ~ReadStream() = default;

	//! Reads a fixed-size value stored in machine (little-endian) order.
	template <class T>
	T Read() {
		static_assert(std::is_trivially_copyable<T>::value, "Read requires a fixed-size value");
		T value;
		ReadData(data_ptr_cast(&value), sizeof(T));
		return value;
	}
};

} // namespace vellum
