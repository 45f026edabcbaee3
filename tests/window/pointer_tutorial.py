#!/usr/bin/env python3
"""Plays a new save's first-run tutorial in the real window as a new player does, with the X server's
own pointer.

    pointer_tutorial.py CAKESHOP WIDTHxHEIGHT [--shots DIR]

Run it under a virtual display (scripts/run-pointer-tutorial). The player does what the chef asks and
goes where the finger points: a tap on the chef's page for a line that waits for a tap, a tap on the
finger for a button, a drag from the finger to where it ends for a cake to serve or to merge, a tap on
the finger for the like on the floor and for the cake being eaten. After the first run it plays on
(serving, picking up likes, merging, baking) and follows the decor upgrades' tutorial until the boxes
land. Each target the finger shows is
checked against where the game says the thing is drawn (`locate`, the floor likes' screen points),
so a finger pointing beside its target fails the run. Every press and drag goes through xdotool.
With --shots the window is saved as DIR/tutorial-like.png while the finger points at the first like.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pointer_play import Failure, Game, page_state, report_failure, tidy, wait_for  # noqa: E402

FIRST_RUN = ["FIRST_BOOT", "FEED_CUSTOMER", "NEW_LIKES", "MERGING", "NEW_TAPPING"]
FINGER_BUTTON, FINGER_MERGE, FINGER_DRAG, FINGER_LIKE, FINGER_TAPPING = 1, 3, 4, 7, 8
# How far (reference pixels) a finger may sit from the centre of what it points at.
NEAR = 90


def near(a, b):
    return a is not None and b is not None and abs(a[0] - b[0]) <= NEAR and abs(a[1] - b[1]) <= NEAR


def finger(state, kind):
    """The finger's point and end when it shows as `kind`, else None."""
    f = state["tutorial"]["finger"]
    if f is None or not f["active"] or f["type"] != kind or f["point"] is None:
        return None
    return tuple(f["point"]), tuple(f["end"]) if f["end"] is not None else None


def wait_finger(game, kind, what):
    return finger(wait_for(game, f"the finger on {what}", lambda s: finger(s, kind) is not None, 10), kind)


def watch_drag_finger(game, kind, what):
    """A drag finger moves from its start to its end over and over: watched for two seconds, its start
    is the point it showed farthest from the end."""
    _, end = wait_finger(game, kind, what)
    seen = []
    for _ in range(20):
        found = finger(game.frames(6), kind)
        if found is not None:
            seen.append(found[0])
            end = found[1]
    start = max(seen, key=lambda p: (p[0] - end[0]) ** 2 + (p[1] - end[1]) ** 2, default=end)
    return start, end


def slot_near(game, state, point):
    for i in range(len(state["board"])):
        if near(game.locate(f"slot {i}"), point):
            return i
    return None


def table_near(game, state, point):
    for t in range(len(state["tables"])):
        if near(game.locate(f"table {t}"), point):
            return t
    return None


def continue_chef(game):
    state = wait_for(game, "the chef waiting for a tap",
                     lambda s: s["chef"]["tapToContinue"] and s["chef"]["state"] == "WAITING_FOR_INPUT", 10)
    text = state["chef"]["text"]
    point = game.locate("button CHEF_CONTINUE")
    if point is None:
        raise Failure("the chef's page waits for a tap but its continue button is not on the screen")
    game.press(point)
    return f"tapped the chef: \"{text}\""


# What the player taps for the tutorial buttons the finger points at from beside them (the finger
# stands by the likes counter, the decor card and the unlock popup's gem button, not on them).
BUTTON_TARGETS = {
    "QUICK_BUY": "quick-buy",
    "UPGRADE_CTA_BUTTON": "button STORE_ENTER_LIKES",
    "UPGRADE_SHOP_BUTTON": "button STORE_UPGRADE_BUY",
    "UPGRADE_SPEND_GEMS": "button UPGRADE_UNLOCKED_POPUP_SKIP",
}
POINTS_AT = 200  # how far (reference pixels) a finger beside its button may stand


def press_finger_button(game, state):
    button = state["tutorial"]["button"]
    point, _ = wait_finger(game, FINGER_BUTTON, f"the {button} button")
    target = game.locate(BUTTON_TARGETS[button]) if button in BUTTON_TARGETS else None
    if target is None:
        game.press(point)
        return f"pressed {button} where the finger pointed"
    if abs(target[0] - point[0]) > POINTS_AT or abs(target[1] - point[1]) > POINTS_AT:
        raise Failure(f"the finger at {point} points away from the {button} button at {target}")
    game.press(target)
    return f"pressed {button}, which the finger pointed at"


def serve_by_finger(game, state):
    point, end = watch_drag_finger(game, FINGER_DRAG, "a cake to serve")
    state = game.dump()
    slot, table = slot_near(game, state, point), table_near(game, state, end)
    if slot is None or table is None:
        raise Failure(f"the serving finger runs from {point} to {end}, not from a slot to a table")
    asked = [c["requestedTier"] for c in state["customers"] if c["seat"] == table]
    tier = state["board"][slot]["tier"]
    if tier not in asked:
        raise Failure(f"the finger takes the tier-{tier} cake of slot {slot} to table {table}, which asks {asked}")
    game.drag(point, end)
    wait_for(game, f"the tier-{tier} cake on table {table}", lambda s: s["tables"][table]["tier"] == tier, 3)
    return f"dragged the tier-{tier} cake from slot {slot} to table {table} along the finger"


def merge_by_finger(game, state):
    point, end = watch_drag_finger(game, FINGER_MERGE, "two equal cakes")
    state = game.dump()
    a, b = slot_near(game, state, point), slot_near(game, state, end)
    if a is None or b is None or state["board"][a]["tier"] != state["board"][b]["tier"]:
        raise Failure(f"the merge finger runs from {point} to {end}, not between two equal cakes")
    tier = state["board"][a]["tier"]
    merged = state["stats"]["MERGED_ITEM"]["session"]
    game.drag(point, end)
    wait_for(game, "the merge", lambda s: s["stats"]["MERGED_ITEM"]["session"] == merged + 1, 3)
    return f"merged the tier-{tier} cakes of slots {a} and {b} along the finger"


def collect_like_by_finger(game, state, shots):
    point, _ = wait_finger(game, FINGER_LIKE, "the like")
    state = game.dump()
    likes = [tuple(item["screen"]) for item in state["floorLikes"]["items"] if item["type"] == "LIKE"]
    if not any(near(point, like) for like in likes):
        raise Failure(f"the like finger at {point} is on no like (likes at {likes})")
    if shots:
        game.send(f"screenshot {os.path.join(shots, 'tutorial-like.png')}")
        game.frames(1)
    before = state["hud"]["likes"]
    game.press(point)
    state = wait_for(game, "the like reaching the counter", lambda s: s["hud"]["likes"] != before, 5)
    return f"tapped the like where the finger pointed: likes {before} -> {state['hud']['likes']}"


def share_new_cake(game, shots):
    state = wait_for(game, "the chef pointing at the share reward",
                     lambda s: s["chef"]["shown"] and s["chef"]["state"] == "IDLE", 5)
    if shots:
        game.send(f"screenshot {os.path.join(shots, 'tutorial-new-cake.png')}")
        game.frames(1)
    point = game.locate("button NEW_TIER_SHARE")
    if point is None:
        raise Failure("the new cake's popup shows neither its continue nor its share button")
    game.press(point)
    wait_for(game, "the new cake's popup closing", lambda s: s["popup"]["current"] != "NEW_TIER", 5)
    return f"pressed the new cake's share button the chef pointed at (\"{state['chef']['text']}\")"


def tap_eaten_cake(game, state):
    point, _ = wait_finger(game, FINGER_TAPPING, "the cake being eaten")
    table = table_near(game, game.dump(), point)
    if table is None:
        raise Failure(f"the tapping finger at {point} is on no table")
    game.press(point)
    return f"tapped the cake being eaten on table {table}"


def play_first_run(game, shots):
    done = []
    for _ in range(80):
        state = game.dump()
        completed = state["tutorial"]["completed"]
        if all(name in completed for name in FIRST_RUN):
            return state
        active, stage = state["tutorial"]["active"], state["tutorial"]["stage"]
        if active is None or stage is None:
            game.send("wait 0.5")
            continue
        kind = stage["continue"]
        if kind == "TAP_TO_CONTINUE":
            step = continue_chef(game)
        elif state["popup"]["current"] == "NEW_TIER" and game.locate("button NEW_TIER_EXIT") is None:
            # The merge stage's new cake: while a tutorial runs the popup's continue button stays away
            # and the chef points at the share reward, so the share button is the way on.
            step = share_new_cake(game, shots)
        elif state["popup"]["current"] != "NOT_SHOWN" or page_state(state, "BANNER_SCREEN") is not None:
            if not tidy(game, state):
                game.send("wait 0.5")
            continue
        elif kind == "BUTTON":
            step = press_finger_button(game, state)
        elif kind == "DRAG_TO_BAKERY":
            step = serve_by_finger(game, state)
        elif kind == "MERGE":
            step = merge_by_finger(game, state)
        elif kind == "COLLECT_LIKE":
            step = collect_like_by_finger(game, state, shots)
        elif kind == "CAKE_TIME_REDUCED":
            step = tap_eaten_cake(game, state)
        else:
            # The game brings the next stage by itself (a customer's order, a like falling).
            game.send("wait 0.5")
            continue
        line = f"  {active} stage {stage['index']}: {step}"
        if not done or done[-1] != line:
            print(line)
            done.append(line)
        game.send("wait 0.5")
    raise Failure(f"the first run's tutorials did not all finish: {game.dump()['tutorial']}")


def board_cakes(state):
    return {slot["tier"]: i for i, slot in enumerate(state["board"])
            if slot["state"] == "OCCUPIED" and not slot["box"] and slot["tier"] >= 0 and slot["table"] < 0}


def serve_what_is_asked(game, state):
    cakes = board_cakes(state)
    for customer in state["customers"]:
        seat, tier = customer["seat"], customer["requestedTier"]
        if customer["state"] == "SITTING" and seat >= 0 and tier in cakes and state["tables"][seat]["state"] == "EMPTY":
            game.drag(game.locate(f"slot {cakes[tier]}"), game.locate(f"table {seat}"))
            return f"served a tier-{tier} cake at table {seat}"
    return None


def merge_a_pair(game, state):
    seen = {}
    for i, slot in enumerate(state["board"]):
        if slot["state"] == "OCCUPIED" and not slot["box"] and slot["tier"] >= 0 and slot["table"] < 0:
            if slot["tier"] in seen:
                game.drag(game.locate(f"slot {seen[slot['tier']]}"), game.locate(f"slot {i}"))
                return f"merged two tier-{slot['tier']} cakes"
            seen[slot["tier"]] = i
    return None


def pick_up_a_like(game, state):
    for item in state["floorLikes"]["items"]:
        if item["type"] == "LIKE" and item["state"] == "LYING" and item["screen"] is not None:
            game.press(tuple(item["screen"]))
            return "picked up a like"
    return None


def bake_a_cake(game, state):
    free = sum(1 for slot in state["board"] if slot["state"] == "EMPTY")
    point = game.locate("quick-buy")
    if free < 2 or point is None or not state["hud"]["buttons"]["quickBuy"]:
        return None
    game.press(point)
    return "baked a cake"


def play_until_boxes(game):
    """After the first run: plays on by pointer (serving, picking up likes, merging, baking) and
    follows the decor upgrades' tutorial when it comes, until the box timer runs and a box lands."""
    done = set()
    for _ in range(900):
        state = game.dump()
        if state["tutorial"]["canSpawnBoxes"] and any(slot["box"] for slot in state["board"]):
            return state
        active, stage = state["tutorial"]["active"], state["tutorial"]["stage"]
        step = None
        if active is not None and stage is not None and stage["continue"] == "TAP_TO_CONTINUE":
            step = continue_chef(game)
        elif active is not None and stage is not None and stage["continue"] == "BUTTON":
            if finger(state, FINGER_BUTTON) is not None:
                step = press_finger_button(game, state)
        elif state["popup"]["current"] == "NEW_TIER" and game.locate("button NEW_TIER_EXIT") is None:
            step = share_new_cake(game, None)
        elif state["popup"]["current"] != "NOT_SHOWN" or page_state(state, "BANNER_SCREEN") is not None:
            tidy(game, state)
        elif state["state"] == "TITLE_SCREEN":
            step = (pick_up_a_like(game, state) or serve_what_is_asked(game, state)
                    or merge_a_pair(game, state) or bake_a_cake(game, state))
        if step is not None and active is not None and (active, stage["index"]) not in done:
            done.add((active, stage["index"]))
            print(f"  {active} stage {stage['index']}: {step}")
        game.send("wait 0.25")
    raise Failure(f"no box landed: {game.dump()['tutorial']}")


def main():
    argv = sys.argv[1:]
    binary, size = argv[0], argv[1]
    shots = argv[argv.index("--shots") + 1] if "--shots" in argv else None
    width, height = (int(v) for v in size.split("x"))
    game = Game(binary, width, height, [])
    try:
        game.find_window()
        wait_for(game, "the first tutorial", lambda s: (s["tutorial"] or {}).get("active") == "FIRST_BOOT", 20)
        print(f"window {size}, a new save:")
        state = play_first_run(game, shots)
        if state["hud"]["likes"] in ("0", 0):
            raise Failure("the first run ended with no like collected")
        # The game has opened up: the quick-buy button and the customers are back.
        state = wait_for(game, "the quick-buy button back", lambda s: s["hud"]["buttons"]["quickBuy"], 5)
        print(f"window {size}: the first run's tutorials finished by pointer ({', '.join(FIRST_RUN)})")
        state = play_until_boxes(game)
        if "UPGRADES" not in state["tutorial"]["completed"]:
            raise Failure(f"boxes landed before the decor upgrades' tutorial: {state['tutorial']}")
        print(f"window {size}: the decor upgrades' tutorial done by pointer; boxes land "
              f"(likes {state['hud']['likes']}, level {state['xp']['level']})")
        return 0
    except Failure as failure:
        return report_failure(game, failure)
    finally:
        game.close()


if __name__ == "__main__":
    sys.exit(main())
