#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<TableRef> Transformer::TransformFrom(optional_ptr<PNList> from) {
	if (!from) {
		return make_uniq<EmptyTableRef>();
	}
	throw NotImplementedException("FROM clauses are not supported by the transformer yet");
}

} // namespace vellum
