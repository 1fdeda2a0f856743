// Rich-text layout of a 200-character text in 10 runs: cost per layout.
#include <benchmark/benchmark.h>

#include "engine/text/RichTextLayout.h"
#include "engine/text/RichTextMarkup.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

std::string markup() {
  static const char* colours[] = {"68402a", "af3634", "008785", "007266", "000000"};
  std::string text;
  for (int run = 0; run < 10; ++run) {
    text += "<div fontcolor=#" + std::string(colours[run % 5]) + (run % 3 == 0 ? " fontsize=40" : "") + ">";
    for (int i = 0; i < 20; ++i) text += (i % 4 == 0) ? "a" : "宫";  // 20 characters a run
    text += "</div>";
  }
  return text;
}

// Parse and lay out with the real font (measures cached after the first run).
void BM_RichTextLayout(benchmark::State& state) {
  ui::RichText::Style st;
  st.fontSize = 30;
  st.wrapWidth = 600;
  st.lineSpacing = 5;
  st.charSpacing = -2;
  auto label = ui::RichText::create(markup(), st);
  const std::string m = markup();
  for (auto _ : state) {
    label->setMarkup(m);
    benchmark::DoNotOptimize(label->getLayout().glyphs.data());
  }
  state.counters["chars"] = static_cast<double>(label->getLayout().glyphs.size());
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMicrosecond);

// The parser alone.
void BM_RichTextParse(benchmark::State& state) {
  const std::string m = markup();
  for (auto _ : state) benchmark::DoNotOptimize(richtext::parse(m));
}
BENCHMARK(BM_RichTextParse)->Unit(benchmark::kMicrosecond);

}  // namespace
