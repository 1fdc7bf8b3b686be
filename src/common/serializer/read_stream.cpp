#include "vellum/common/serializer/read_stream.hpp"

#include "vellum/common/query_context.hpp"

namespace vellum {

void ReadStream::ReadData(data_ptr_t buffer, idx_t read_size) {
	ReadData(QueryContext(), buffer, read_size);
}

} // namespace vellum
