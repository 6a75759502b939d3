#include "appdata/model/tutorial.hpp"

namespace appdata::model::tutorial {

namespace {
Step page(const char* text) {
    Step s;
    s.text = text;
    return s;
}

// The first play: four pages from the squirrel, then the veil opens over one block of the fixed
// first row and waits until that block is knocked away.
Tutorial first() {
    Tutorial t;
    t.id = 1;
    t.type = "stage";
    t.step.push_back(page("たいへん！\nみぽみぽが いわの上で\nうごけなくなっちゃった！\n"));
    t.step.push_back(page("いわを タップすると\nクルミが とんでいって\nいわを はじきとばすよ。\n"));
    t.step.push_back(page("いわが なくなれば\nみぽみぽは 下へ下へ\nおりていけるんだ。\n"));
    t.step.push_back(page("でも、よこから\nおっこちないように\n気をつけてね！\n"));
    Step knock;
    knock.maskInfo = std::vector<Hole>{Hole{"rect", 156, 260, 72, 72, 0}};
    knock.nextTrigger = "get-score";
    t.step.push_back(knock);
    return t;
}
}  // namespace

const std::vector<Tutorial>& LIST() {
    static const std::vector<Tutorial> list = {first()};
    return list;
}

}  // namespace appdata::model::tutorial
