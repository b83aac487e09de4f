"""Generates well-typed random Mivra programs that check themselves.

A program is a list of steps. Each step is one static function of Program that Main runs through
an event, so that an exception a step raises is reported and Main goes on with the next step. A
step declares the types it needs under names of its own, counts the objects it makes and
destroys, and compares the values it computes with those the generator computed for it; a
difference is written as a line that starts with MISMATCH.
"""
