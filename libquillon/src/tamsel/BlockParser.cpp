#include "tamsel/CharClass.h"
#include "tamsel/Directives.h"
#include "tamsel/Engine.h"
#include "tamsel/Errors.h"
#include "tamsel/Evaluator.h"

#include <algorithm>

namespace tamsel {

namespace {

constexpr std::uint64_t kDirectiveSteps = 4;

std::shared_ptr<Node> MakeBlockNode(Node::Data data, const std::shared_ptr<Node>& parent) {
    return std::make_shared<Node>(Node { std::move(data), parent });
}

bool IsIfOrElseIf(const Node& node) {
    return std::holds_alternative<IfBlock>(node.data) || std::holds_alternative<ElseIfBlock>(node.data);
}

std::size_t DepthOf(const Node* node) {
    std::size_t depth = 0;
    for (; node->parent; node = node->parent.get()) {
        depth++;
    }
    return depth;
}

// One pass over a body. A block directive alone on its line opens a block closed by
// "@end"; one followed by text on its line is inline and closed by the end of that line.
class BlockParser {
  public:
    BlockParser(Engine& engine, std::string text)
        : mEngine(engine), mText(std::move(text)), mRoot(MakeBlockNode(RootBlock { std::make_shared<NodeList>() }, nullptr)),
          mCurrent(mRoot) {}

    std::shared_ptr<Node> Run() {
        try {
            Scan();
        } catch (...) {
            ReleaseTree(mRoot);
            throw;
        }
        return mRoot;
    }

  private:
    void Scan() {
        while (mPosition < mText.size()) {
            // Parsing is work like rendering: every kStringBytesPerStep bytes looked at
            // count one step.
            if (++mScanned == kStringBytesPerStep) {
                mEngine.CountSteps(1);
                mScanned = 0;
            }
            const char c = mText[mPosition];
            if (mInline && EndsInline(c)) {
                mPosition++;
            } else if (c == '@') {
                Directive();
            } else {
                mPosition++;
            }
        }
        Flush();
        if (mCurrent != mRoot) {
            throw SyntaxError("Unterminated block");
        }
    }

    // Inline mode: a newline after text on the directive's line closes the block, and
    // the newline then also begins the text that follows it.
    bool EndsInline(char c) {
        if (!IsSpace(c)) {
            mSeen = true;
        }
        if (c != '\n') {
            return false;
        }
        if (mSeen) {
            AppendText(mSegment, mPosition + 1);
            // An "@end" on the line may already have closed the block; the root stays open.
            if (mCurrent->parent) {
                mCurrent = mCurrent->parent;
            }
            mSegment = mPosition;
        }
        mInline = false;
        return true;
    }

    void Directive() {
        // A directive ends a text node and makes a node of its own and their list
        // entries: four steps, about what rendering the two costs.
        mEngine.CountSteps(kDirectiveSteps);
        Flush();
        mPosition++;
        if (mPosition < mText.size() && mText[mPosition] == '{') {
            ast::NodePtr expression = Scanned(ParseAccolade);
            Append(MakeBlockNode(CodeBlock { std::move(expression) }, mCurrent));
            mSegment = mPosition;
            Skip();
            return;
        }
        const char* position = mText.data() + mPosition;
        const std::string name = ReadDirectiveName(position, mText.data() + mText.size());
        mPosition = position - mText.data();
        if (name == "if") {
            ast::NodePtr condition = Scanned(ParseParenthesis);
            Open(IfBlock { std::move(condition), std::make_shared<NodeList>(), nullptr, {} });
        } else if (name == "elseif") {
            std::shared_ptr<Node> target = FindIfTarget();
            mCurrent = target->parent;
            ast::NodePtr condition = Scanned(ParseParenthesis);
            Open(ElseIfBlock { std::move(condition), std::make_shared<NodeList>(), target });
            std::get<IfBlock>(target->data).elseIfs.push_back(mCurrent);
        } else if (name == "else") {
            std::shared_ptr<Node> target = FindIfTarget();
            mCurrent = target->parent;
            Open(ElseBlock { std::make_shared<NodeList>() });
            std::get<IfBlock>(target->data).elseBlock = mCurrent;
        } else if (name == "for") {
            ast::NodePtr header = Scanned(ParseParenthesis);
            Open(ForBlock { std::move(header), std::make_shared<NodeList>() });
        } else if (name == "end") {
            if (mCurrent == mRoot) {
                throw SyntaxError("Unmatched end at " + mText.substr(mPosition));
            }
            mCurrent = mCurrent->parent;
            mSegment = mPosition;
            Skip();
        } else if (name == "include") {
            Include();
        } else {
            mSegment = mPosition;
            Skip();
        }
    }

    // Appends a container, makes it the current node and starts its line in inline mode.
    void Open(Node::Data data) {
        if (DepthOf(mCurrent.get()) >= kMaxBlockDepth) {
            throw SyntaxError("Blocks nested too deeply");
        }
        std::shared_ptr<Node> node = MakeBlockNode(std::move(data), mCurrent);
        Append(node);
        mCurrent = std::move(node);
        mSegment = mPosition;
        mInline = true;
        mSeen = false;
    }

    // The if-block an "@else" or "@elseif" belongs to: the open if or else-if block, or
    // one that closed at the end of its line just before (second-to-last in the list).
    std::shared_ptr<Node> FindIfTarget() const {
        std::shared_ptr<Node> candidate;
        if (IsIfOrElseIf(*mCurrent)) {
            candidate = mCurrent;
        } else if (mSeen) {
            const NodeList& list = *GetChildren(*mCurrent);
            if (list.size() >= 2 && IsIfOrElseIf(*list[list.size() - 2])) {
                candidate = list[list.size() - 2];
            }
        }
        if (!candidate) {
            throw SyntaxError("Else without if");
        }
        if (const ElseIfBlock* elseIf = std::get_if<ElseIfBlock>(&candidate->data)) {
            return elseIf->ifBlock;
        }
        return candidate;
    }

    // Splices the included template's body into the text right after the directive.
    void Include() {
        if (!mEngine.includeLoader) {
            throw RuntimeError("Include loader not set");
        }
        const Value path = Evaluator::Evaluate(mEngine, Scanned(ParseParenthesis));
        const std::string& name = path.Get<std::string>();
        while (!mIncludeEnds.empty() && mIncludeEnds.back() < mPosition) {
            mIncludeEnds.pop_back();
        }
        if (mIncludeEnds.size() >= kMaxIncludeDepth) {
            throw SyntaxError("Includes nested too deeply at " + name);
        }
        if (++mIncludes > kMaxIncludeExpansions) {
            throw RuntimeError("Template splices in more than 256 includes");
        }
        const std::optional<std::string> text = mEngine.includeLoader(name);
        if (!text) {
            throw SyntaxError("Failed to load include from" + name);
        }
        const std::string inserted = Engine::ParseHeader(*text);
        if (inserted.size() > kMaxTemplateBytes - std::min(mText.size(), kMaxTemplateBytes)) {
            throw RuntimeError("Template with its includes exceeds 1 MiB");
        }
        mText.insert(mPosition, inserted);
        for (std::size_t& end : mIncludeEnds) {
            end += inserted.size();
        }
        mIncludeEnds.push_back(mPosition + inserted.size());
        mSegment = mPosition;
    }

    // An expression's nodes are counted by its bytes, one step each: no node takes less.
    template <typename Scanner> ast::NodePtr Scanned(Scanner scanner) {
        const char* position = mText.data() + mPosition;
        ast::NodePtr expression = scanner(position, mText.data() + mText.size());
        const std::size_t consumed = static_cast<std::size_t>(position - mText.data()) - mPosition;
        mPosition = position - mText.data();
        mEngine.CountSteps(consumed);
        return expression;
    }

    void Append(std::shared_ptr<Node> node) { GetChildren(*mCurrent)->push_back(std::move(node)); }

    void AppendText(std::size_t from, std::size_t to) {
        Append(MakeBlockNode(TextBlock { mText.substr(from, to - from) }, mCurrent));
    }

    void Flush() { AppendText(mSegment, mPosition); }

    // Takes the next character into the text without examining it.
    void Skip() { mPosition = std::min(mPosition + 1, mText.size()); }

    Engine& mEngine;
    std::string mText;
    std::shared_ptr<Node> mRoot;
    std::shared_ptr<Node> mCurrent;
    std::size_t mPosition = 0;
    std::size_t mSegment = 0;
    bool mInline = false;
    bool mSeen = false;
    // Where each include being scanned ends, outermost first.
    std::vector<std::size_t> mIncludeEnds;
    // Includes spliced in so far.
    std::size_t mIncludes = 0;
    // Bytes looked at since the last step was counted.
    std::size_t mScanned = 0;

  public:
    std::size_t IncludesSpliced() const { return mIncludes; }
};

} // namespace

std::shared_ptr<Node> Engine::ParseBlocks(std::string text) {
    bool contextFree = false;
    return ParseBlocks(std::move(text), contextFree);
}

std::shared_ptr<Node> Engine::ParseBlocks(std::string text, bool& contextFree) {
    BlockParser parser(*this, std::move(text));
    std::shared_ptr<Node> root = parser.Run();
    // Only an include's path is evaluated while parsing: without one the tree is the
    // same whatever the context.
    contextFree = parser.IncludesSpliced() == 0;
    return root;
}

} // namespace tamsel
